#include "formats/audacious_playlist.h"

#include "formats/artist_title.h"
#include "page/page_writer.h"
#include "readers/key_value_line.h"
#include "readers/line_reader.h"
#include "text/ascii_text.h"
#include "text/display_name.h"

#include <string>

namespace playlist2html {
namespace {

class AudaciousPlaylist {
public:
    explicit AudaciousPlaylist(PageWriter& page) : page_(page) {}

    void take(const KeyValueLine& line)
    {
        if (line.key == "uri") {
            finishTrack();
            uri_.assign(line.value);
            title_.clear();
            artist_.clear();
            inTrack_ = true;
        } else if (!inTrack_) {
            return;
        } else if (line.key == "title") {
            percentDecode(line.value, title_);
        } else if (line.key == "artist") {
            percentDecode(line.value, artist_);
        }
    }

    void finishTrack()
    {
        if (!inTrack_) {
            return;
        }
        if (composeArtistTitle(entry_, artist_, title_)) {
            page_.write(entry_);
        } else if (!isBlank(uri_)) {
            page_.write(displayName(uri_, entry_));
        }
        inTrack_ = false;
    }

private:
    PageWriter& page_;
    bool inTrack_ = false;
    std::string uri_;
    std::string title_;   // decoded
    std::string artist_;  // decoded
    std::string entry_;
};

}  // namespace

void readAudaciousPlaylist(LineReader& lines, PageWriter& page)
{
    AudaciousPlaylist playlist(page);
    std::string_view line;
    while (!page.pageFailed() && lines.next(line)) {
        if (const auto keyed = keyValueLine(line)) {
            playlist.take(*keyed);
        }
    }
    if (!lines.failed()) {
        playlist.finishTrack();
    }
}

}  // namespace playlist2html
