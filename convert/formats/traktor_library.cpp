#include "formats/traktor_library.h"

#include "formats/artist_title.h"
#include "formats/library_playlist.h"
#include "formats/track_table.h"
#include "formats/playlist_choice.h"
#include "formats/xml_entry_part.h"
#include "page/page_writer.h"
#include "readers/xml_reader.h"
#include "text/display_name.h"

#include <string>
#include <string_view>

namespace playlist2html {
namespace {

// The root is at depth 1, COLLECTION and PLAYLISTS at 2, the collection's
// ENTRY elements at 3 and their LOCATION at 4. A playlist's node is at any
// depth below PLAYLISTS, its PLAYLIST one below it, then ENTRY and
// PRIMARYKEY.
constexpr std::size_t trackDepth = LibraryParts::depth + 1;

// Traktor's separator of the folders in a key and in DIR.
constexpr std::string_view separator = "/:";

class Library {
public:
    Library(XmlReader& xml, PageWriter& page, PlaylistChoice& choice)
        : xml_(xml), page_(page), choice_(choice), playlist_(choice)
    {
    }

    void start()
    {
        const std::size_t depth = xml_.depth();
        const std::string_view name = xml_.localName();
        if (parts_.enter(depth, name)) {
            return;
        }
        if (depth == trackDepth && parts_.inCollection()) {
            startTrack(name == "ENTRY");
        } else if (depth == trackDepth + 1 && inTrack_ && !locationTaken_ && name == "LOCATION") {
            takeLocation();
        } else if (parts_.inPlaylists() && name == "NODE" && isOfType("PLAYLIST") && playlist_.mayStart()) {
            playlist_.start(depth);
            takeCleanAttribute(xml_, "NAME", name_);
            playlist_.name(name_);
        } else if (playlist_.reading() && depth == playlist_.depth() + 2) {
            inEntry_ = name == "ENTRY" && xml_.parentLocalName() == "PLAYLIST";
            keyTaken_ = false;
        } else if (inEntry_ && !keyTaken_ && depth == playlist_.depth() + 3 && name == "PRIMARYKEY" && isOfType("TRACK")) {
            if (const std::optional<std::string_view> key = attributeNamed(xml_, "KEY")) {
                keyTaken_ = true;
                writeTrack(*key);
            }
        }
    }

    void text() {}

    void end()
    {
        if (inTrack_ && xml_.depth() == trackDepth - 1) {
            inTrack_ = false;
            if (!composeArtistTitle(entry_, artist_, title_)) {
                entry_.assign(displayName(file_, scratch_));
            }
            tracks_.add(entry_, {key_});
        }
        playlist_.endAt(xml_.depth());
    }

    void finish() { writeCollectionWhereNoneChosen(choice_, tracks_, page_); }

private:
    bool isOfType(std::string_view type) const { return attributeNamed(xml_, "TYPE") == type; }

    void startTrack(bool isTrack)
    {
        inTrack_ = isTrack;
        if (isTrack) {
            takeCleanAttribute(xml_, "ARTIST", artist_);
            takeCleanAttribute(xml_, "TITLE", title_);
            key_.clear();
            file_.clear();
            locationTaken_ = false;
        }
    }

    // The key joins the parts as they stand; the file shows cleaned.
    void takeLocation()
    {
        locationTaken_ = true;
        constexpr std::string_view parts[] = {"VOLUME", "DIR", "FILE"};
        for (const std::string_view part : parts) {
            key_ += attributeNamed(xml_, part).value_or(std::string_view());
        }
        takeCleanAttribute(xml_, "FILE", file_);
    }

    void writeTrack(std::string_view key)
    {
        if (const std::optional<std::string_view> entry = tracks_.find(0, key)) {
            playlist_.write(page_, *entry);
            return;
        }
        const std::size_t folderEnd = key.rfind(separator);
        file_.assign(folderEnd == std::string_view::npos ? key : key.substr(folderEnd + separator.size()));
        clean(file_);
        playlist_.write(page_, displayName(file_, scratch_));
    }

    XmlReader& xml_;
    PageWriter& page_;
    const PlaylistChoice& choice_;
    LibraryPlaylist playlist_;
    TrackTable tracks_{1};  // by key
    LibraryParts parts_;
    bool inTrack_ = false;       // the element open at trackDepth is a track of the collection
    bool locationTaken_ = false;
    std::string artist_;
    std::string title_;
    std::string key_;
    std::string file_;   // and a file a key names
    std::string entry_;  // of the track that ended
    std::string name_;   // of a playlist
    bool inEntry_ = false;   // the element open two below the playlist's node is an ENTRY of its PLAYLIST
    bool keyTaken_ = false;  // that ENTRY named its track
    std::string scratch_;
};

}  // namespace

void readTraktorLibrary(XmlReader& xml, PageWriter& page, PlaylistChoice& choice)
{
    Library library(xml, page, choice);
    readLibrary(xml, page, library);
}

}  // namespace playlist2html
