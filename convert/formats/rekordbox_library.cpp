#include "formats/rekordbox_library.h"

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
// tracks at 3. A playlist's node is at any depth below PLAYLISTS, its
// tracks one below it.
constexpr std::size_t trackDepth = LibraryParts::depth + 1;

// The kinds of key a track is known by, in the table and in KeyType.
enum KeyKind : std::size_t { byTrackId = 0, byLocation = 1 };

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
        if (depth == trackDepth && parts_.inCollection() && name == "TRACK") {
            addTrack();
        } else if (parts_.inPlaylists() && name == "NODE" && isOne("Type") && playlist_.mayStart()) {
            playlist_.start(depth);
            takeCleanAttribute(xml_, "Name", name_);
            playlist_.name(name_);
            keyKind_ = isOne("KeyType") ? byLocation : byTrackId;
        } else if (playlist_.reading() && depth == playlist_.depth() + 1 && name == "TRACK") {
            const std::optional<std::string_view> key = attributeNamed(xml_, "Key");
            if (const auto entry = key ? tracks_.find(keyKind_, *key) : std::nullopt) {
                playlist_.write(page_, *entry);
            }
        }
    }

    void text() {}

    void end() { playlist_.endAt(xml_.depth()); }

    void finish() { writeCollectionWhereNoneChosen(choice_, tracks_, page_); }

private:
    bool isOne(std::string_view attribute) const { return attributeNamed(xml_, attribute) == "1"; }

    std::string_view attribute(std::string_view name) const
    {
        return attributeNamed(xml_, name).value_or(std::string_view());
    }

    void addTrack()
    {
        takeCleanAttribute(xml_, "Artist", artist_);
        takeCleanAttribute(xml_, "Name", name_);
        if (!composeArtistTitle(entry_, artist_, name_)) {
            takeCleanAttribute(xml_, "Location", location_);
            entry_.assign(displayName(location_, scratch_));
        }
        tracks_.add(entry_, {attribute("TrackID"), attribute("Location")});
    }

    XmlReader& xml_;
    PageWriter& page_;
    const PlaylistChoice& choice_;
    LibraryPlaylist playlist_;
    TrackTable tracks_{2};  // by TrackID and by Location
    LibraryParts parts_;
    KeyKind keyKind_ = byTrackId;  // of the playlist open
    std::string artist_;
    std::string name_;  // of a track, or a playlist
    std::string location_;
    std::string entry_;
    std::string scratch_;
};

}  // namespace

void readRekordboxLibrary(XmlReader& xml, PageWriter& page, PlaylistChoice& choice)
{
    Library library(xml, page, choice);
    readLibrary(xml, page, library);
}

}  // namespace playlist2html
