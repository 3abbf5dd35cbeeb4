#include "formats/rhythmbox_playlists.h"

#include "formats/library_playlist.h"
#include "formats/playlist_choice.h"
#include "formats/xml_entry_part.h"
#include "page/page_writer.h"
#include "readers/xml_reader.h"
#include "text/display_name.h"

#include <string>

namespace playlist2html {
namespace {

// The root is at depth 1, its playlists at 2 and their locations at 3.
constexpr std::size_t playlistDepth = 2;

class Playlists {
public:
    Playlists(XmlReader& xml, PageWriter& page, PlaylistChoice& choice) : xml_(xml), page_(page), playlist_(choice) {}

    void start()
    {
        if (xml_.depth() == playlistDepth && xml_.localName() == "playlist") {
            if (attributeNamed(xml_, "type") == "static" && playlist_.mayStart()) {
                playlist_.start(playlistDepth);
                takeCleanAttribute(xml_, "name", location_);
                playlist_.name(location_);
            }
        } else if (playlist_.reading() && xml_.depth() == playlistDepth + 1 && xml_.localName() == "location") {
            location_.clear();
            capturing_ = true;
            xml_.wantTexts(true);
        }
    }

    void text()
    {
        if (capturing_ && xml_.depth() == playlistDepth + 1) {
            location_ += xml_.text();
        }
    }

    void end()
    {
        if (capturing_ && xml_.depth() == playlistDepth) {
            capturing_ = false;
            xml_.wantTexts(false);
            clean(location_);
            if (!isBlank(location_)) {
                playlist_.write(page_, displayName(location_, scratch_));
            }
        }
        playlist_.endAt(xml_.depth());
    }

    void finish() {}

private:
    XmlReader& xml_;
    PageWriter& page_;
    LibraryPlaylist playlist_;
    std::string location_;
    bool capturing_ = false;  // the text of a location is being read
    std::string scratch_;
};

}  // namespace

void readRhythmboxPlaylists(XmlReader& xml, PageWriter& page, PlaylistChoice& choice)
{
    Playlists playlists(xml, page, choice);
    readLibrary(xml, page, playlists);
}

}  // namespace playlist2html
