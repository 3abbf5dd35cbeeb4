#include "formats/itunes_library.h"

#include "formats/artist_title.h"
#include "formats/library_playlist.h"
#include "formats/playlist_choice.h"
#include "formats/track_table.h"
#include "formats/xml_entry_part.h"
#include "page/page_writer.h"
#include "readers/xml_reader.h"
#include "text/display_name.h"

#include <array>
#include <optional>
#include <string>

namespace playlist2html {
namespace {

// Where an element stands in the library: plist > dict (the library) >
// Tracks dict > track dict, and Playlists array > playlist dict > Playlist
// Items array > item dict. A dictionary's children are a key, then its
// value, in turn.
enum class Region { elsewhere, library, tracks, track, playlists, playlist, items, item };

// The deepest element whose place counts: an item's Track ID value.
constexpr std::size_t deepest = 7;

struct Track {
    std::string id;
    std::string name;
    std::string artist;
    std::string location;

    void clear()
    {
        id.clear();
        name.clear();
        artist.clear();
        location.clear();
    }

    // The entry it gives, or empty when it gives none.
    std::string entry() const
    {
        std::string entry;
        if (composeArtistTitle(entry, artist, name)) {
            return entry;
        }
        std::string scratch;
        return isBlank(location) ? std::string() : std::string(displayName(location, scratch));
    }
};

class Library {
public:
    Library(XmlReader& xml, PageWriter& page, PlaylistChoice& choice)
        : xml_(xml), page_(page), choice_(choice), playlist_(choice)
    {
    }

    void start()
    {
        const std::size_t depth = xml_.depth();
        if (depth > deepest) {
            return;
        }
        const std::string_view name = xml_.localName();
        const Region parent = depth >= 2 ? regions_[depth - 1] : Region::elsewhere;
        regions_[depth] = regionOf(parent, name, keys_[depth]);
        if (name == "key" && isDictionary(parent)) {
            capture(keys_[depth]);
        } else if (std::string* const value = valueOf(parent, keys_[depth])) {
            capture(*value);
            idGiven_ = idGiven_ || value == &track_.id || value == &itemId_;
        }
        if (regions_[depth] == Region::track) {
            track_.clear();
            idGiven_ = false;
        } else if (regions_[depth] == Region::item) {
            itemId_.clear();
            idGiven_ = false;
        } else if (regions_[depth] == Region::playlist) {
            playlist_.start(depth);
            itemsStarted_ = false;
        } else if (regions_[depth] == Region::items) {
            itemsStarted_ = true;
        }
    }

    void text()
    {
        if (captured_ != nullptr && xml_.depth() == captureDepth_) {
            xml_.moveTextTo(*captured_);
        }
    }

    void end()
    {
        const std::size_t depth = xml_.depth() + 1;  // of the element that ended
        if (captured_ != nullptr && depth == captureDepth_) {
            clean(*captured_);
            if (captured_ == &playlistName_ && !itemsStarted_) {
                playlist_.name(playlistName_);
            }
            captured_ = nullptr;
            xml_.wantTexts(false);
        }
        if (depth > deepest) {
            return;
        }
        if (regions_[depth] == Region::track) {
            if (const std::string entry = track_.entry(); idGiven_ && !entry.empty()) {
                tracks_.add(entry, {track_.id});
            }
        } else if (regions_[depth] == Region::item) {
            if (const auto entry = playlist_.reading() && idGiven_ ? tracks_.find(0, itemId_) : std::nullopt) {
                playlist_.write(page_, *entry);
            }
        }
        playlist_.endAt(xml_.depth());
        // The key named the value that ended: the next value needs its own.
        if (xml_.localName() != "key") {
            keys_[depth].clear();
        }
    }

    void finish() {}

private:
    static bool isDictionary(Region region)
    {
        return region == Region::library || region == Region::track || region == Region::playlist ||
               region == Region::item;
    }

    // The region an element opens, from its parent's and the key before it.
    Region regionOf(Region parent, std::string_view name, const std::string& key) const
    {
        switch (parent) {
        case Region::elsewhere:
            return xml_.depth() == 2 && name == "dict" ? Region::library : Region::elsewhere;
        case Region::library:
            if (key == "Tracks" && name == "dict") {
                return Region::tracks;
            }
            return key == "Playlists" && name == "array" ? Region::playlists : Region::elsewhere;
        case Region::tracks:
            return name == "dict" ? Region::track : Region::elsewhere;
        case Region::playlists:
            return name == "dict" && !choice_.made() ? Region::playlist : Region::elsewhere;
        case Region::playlist:
            return key == "Playlist Items" && name == "array" ? Region::items : Region::elsewhere;
        case Region::items:
            return name == "dict" ? Region::item : Region::elsewhere;
        case Region::track:
        case Region::item:
            return Region::elsewhere;
        }
        return Region::elsewhere;
    }

    // Where the text of a value the key before it names goes, if anywhere.
    std::string* valueOf(Region parent, const std::string& key)
    {
        if (parent == Region::track) {
            if (key == "Track ID") {
                return &track_.id;
            }
            if (key == "Name") {
                return &track_.name;
            }
            if (key == "Artist") {
                return &track_.artist;
            }
            if (key == "Location") {
                return &track_.location;
            }
        }
        if (parent == Region::playlist && key == "Name") {
            return &playlistName_;
        }
        return parent == Region::item && key == "Track ID" ? &itemId_ : nullptr;
    }

    void capture(std::string& into)
    {
        into.clear();
        captured_ = &into;
        captureDepth_ = xml_.depth();
        xml_.wantTexts(true);
    }

    XmlReader& xml_;
    PageWriter& page_;
    PlaylistChoice& choice_;
    std::array<Region, deepest + 1> regions_{};  // of the element open at each depth
    std::array<std::string, deepest + 1> keys_;  // the last key read among each depth's children
    std::string* captured_ = nullptr;            // the text being read, of the element at captureDepth_
    std::size_t captureDepth_ = 0;
    Track track_;
    std::string itemId_;
    bool idGiven_ = false;  // whether the track or item open names its Track ID, maybe an empty one
    std::string playlistName_;
    LibraryPlaylist playlist_;
    bool itemsStarted_ = false;  // the playlist open has come to its items, so its name is known
    TrackTable tracks_{1};  // the tracks that give an entry, by Track ID
};

}  // namespace

void readItunesLibrary(XmlReader& xml, PageWriter& page, PlaylistChoice& choice)
{
    Library library(xml, page, choice);
    readLibrary(xml, page, library);
}

}  // namespace playlist2html
