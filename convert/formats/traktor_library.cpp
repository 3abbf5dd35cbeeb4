#include "formats/traktor_library.h"

#include "formats/artist_title.h"
#include "formats/library_playlist.h"
#include "formats/track_table.h"
#include "formats/xml_entry_part.h"
#include "text/display_name.h"

#include <string>
#include <string_view>

namespace playlist2html {
namespace {

// The root is at depth 1, COLLECTION and PLAYLISTS at 2, the collection's
// ENTRY elements at 3 and their LOCATION at 4. A playlist's node is at any
// depth below PLAYLISTS, its PLAYLIST one below it, then ENTRY and
// PRIMARYKEY.
constexpr std::size_t partDepth = 2;
constexpr std::size_t trackDepth = 3;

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
        if (depth == partDepth) {
            inCollection_ = name == "COLLECTION";
            inPlaylists_ = name == "PLAYLISTS";
        } else if (depth == trackDepth && inCollection_) {
            startTrack(name == "ENTRY");
        } else if (depth == trackDepth + 1 && inTrack_ && !locationTaken_ && name == "LOCATION") {
            takeLocation();
        } else if (inPlaylists_ && name == "NODE" && isOfType("PLAYLIST") && playlist_.mayStart()) {
            playlist_.start(depth);
            playlist_.name(cleanAttribute(xml_, "NAME"));
        } else if (playlist_.reading() && depth == playlist_.depth() + 2) {
            inEntry_ = name == "ENTRY" && xml_.parentLocalName() == "PLAYLIST";
            keyTaken_ = false;
        } else if (inEntry_ && !keyTaken_ && depth == playlist_.depth() + 3 && name == "PRIMARYKEY" && isOfType("TRACK")) {
            if (const std::string* const key = attributeNamed(xml_, "KEY")) {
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
            std::string entry;
            if (!composeArtistTitle(entry, artist_, title_)) {
                entry.assign(displayName(file_, scratch_));
            }
            tracks_.add(entry, {key_});
        }
        playlist_.endAt(xml_.depth());
    }

    void finish() { writeCollectionWhereNoneChosen(choice_, tracks_, page_); }

private:
    bool isOfType(std::string_view type) const
    {
        const std::string* const value = attributeNamed(xml_, "TYPE");
        return value != nullptr && *value == type;
    }

    void startTrack(bool isTrack)
    {
        inTrack_ = isTrack;
        if (isTrack) {
            artist_ = cleanAttribute(xml_, "ARTIST");
            title_ = cleanAttribute(xml_, "TITLE");
            key_.clear();
            file_.clear();
            locationTaken_ = false;
        }
    }

    // The key joins the parts as they stand; the file shows cleaned.
    void takeLocation()
    {
        locationTaken_ = true;
        for (const std::string_view part : {"VOLUME", "DIR", "FILE"}) {
            if (const std::string* const value = attributeNamed(xml_, part)) {
                key_ += *value;
            }
        }
        file_ = cleanAttribute(xml_, "FILE");
    }

    void writeTrack(std::string_view key)
    {
        if (const std::optional<std::string_view> entry = tracks_.find(0, key)) {
            playlist_.write(page_, *entry);
            return;
        }
        const std::size_t folderEnd = key.rfind(separator);
        std::string file(folderEnd == std::string_view::npos ? key : key.substr(folderEnd + separator.size()));
        clean(file);
        playlist_.write(page_, displayName(file, scratch_));
    }

    XmlReader& xml_;
    PageWriter& page_;
    const PlaylistChoice& choice_;
    LibraryPlaylist playlist_;
    TrackTable tracks_{1};  // by key
    bool inCollection_ = false;  // the element open at partDepth is COLLECTION
    bool inPlaylists_ = false;   // or PLAYLISTS
    bool inTrack_ = false;       // the element open at trackDepth is a track of the collection
    bool locationTaken_ = false;
    std::string artist_;
    std::string title_;
    std::string key_;
    std::string file_;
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
