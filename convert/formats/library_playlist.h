#pragma once

#include "formats/playlist_choice.h"
#include "formats/track_table.h"
#include "page/page_writer.h"
#include "readers/xml_reader.h"

#include <cstddef>
#include <string_view>

namespace playlist2html {

// The playlist of a library that stands open as the library is read: it
// writes its entries when the choice wants it, and counts them, so that the
// choice is made when it ends. A playlist element inside another is part of
// it, not a playlist of its own: libraries nest none.
class LibraryPlaylist {
public:
    explicit LibraryPlaylist(PlaylistChoice& choice) : choice_(choice) {}

    // Whether a playlist may start: none is open, and none was chosen yet.
    bool mayStart() const { return depth_ == 0 && !choice_.made(); }

    // A playlist starts with the element at `depth`: wanted, where no name
    // is asked for, until its name says otherwise.
    void start(std::size_t depth)
    {
        depth_ = depth;
        reading_ = !choice_.byName();
        written_ = 0;
    }

    // Its name, known before its entries.
    void name(std::string_view name) { reading_ = choice_.wants(name); }

    std::size_t depth() const { return depth_; }
    bool reading() const { return reading_; }

    // Writes an entry of the playlist, where it is wanted; a track that
    // gives none is empty.
    void write(PageWriter& page, std::string_view entry)
    {
        if (reading_ && !entry.empty()) {
            page.write(entry);
            ++written_;
        }
    }

    // After an end tag, when `depthNow` elements are open.
    void endAt(std::size_t depthNow)
    {
        if (depth_ != 0 && depthNow + 1 == depth_) {
            if (reading_) {
                choice_.ended(written_);
            }
            depth_ = 0;
            reading_ = false;
        }
    }

private:
    PlaylistChoice& choice_;
    std::size_t depth_ = 0;  // of the element that opened the playlist; 0 when none is open
    bool reading_ = false;
    std::size_t written_ = 0;
};

// Which part of a DJ program's library (Traktor's, rekordbox's) stands open:
// the root's children COLLECTION and PLAYLISTS hold its tracks and its
// playlists, in that order.
class LibraryParts {
public:
    static constexpr std::size_t depth = 2;  // of the root's children

    // At each start tag: whether it opened a part (or another child of the root).
    bool enter(std::size_t at, std::string_view name)
    {
        if (at != depth) {
            return false;
        }
        inCollection_ = name == "COLLECTION";
        inPlaylists_ = name == "PLAYLISTS";
        return true;
    }
    bool inCollection() const { return inCollection_; }
    bool inPlaylists() const { return inPlaylists_; }

private:
    bool inCollection_ = false;
    bool inPlaylists_ = false;
};

// A library none of whose playlists gave an entry shows its whole
// collection, in order, once it was read to its end, where no name was
// asked for (a bare collection file, say).
inline void writeCollectionWhereNoneChosen(const PlaylistChoice& choice, const TrackTable& tracks, PageWriter& page)
{
    if (choice.made() || choice.byName()) {
        return;
    }
    for (std::size_t track = 0; track < tracks.size() && !page.pageFailed(); ++track) {
        if (!tracks.entry(track).empty()) {
            page.write(tracks.entry(track));
        }
    }
}

// Reads a library to its end, its texts only where it asks for them:
// `library` takes each start tag, text and end tag, and finish() once the
// whole document was read.
template <typename Library>
void readLibrary(XmlReader& xml, PageWriter& page, Library& library)
{
    xml.wantTexts(false);
    while (!page.pageFailed()) {
        switch (xml.next()) {
        case XmlReader::Event::end:
            if (!xml.failed()) {
                library.finish();
            }
            return;
        case XmlReader::Event::startTag:
            library.start();
            break;
        case XmlReader::Event::text:
            library.text();
            break;
        case XmlReader::Event::endTag:
            library.end();
            break;
        }
    }
}

}  // namespace playlist2html
