#include "formats/m3u_reader.h"

#include "formats/m3u_lines.h"
#include "page/page_writer.h"
#include "readers/line_reader.h"
#include "text/ascii_text.h"
#include "text/display_name.h"

#include <string>

namespace playlist2html {

namespace {

// Which title waits for the next track line.
enum class Waiting {
    none,
    information,  // an information line's, whose bytes the reader keeps
    virtualDj,    // a VirtualDJ line's, composed from its parts
};

}  // namespace

// An information line's title waits for the next track line, which takes it;
// the next information line, or the end, drops it. The reader keeps its
// bytes meanwhile. A VirtualDJ line's title, where it has one, takes the
// waiting title's place.
void readM3u(LineReader& lines, PageWriter& page)
{
    Waiting waiting = Waiting::none;
    std::string scratch;
    std::string virtualDj;
    std::string_view line;
    while (!page.pageFailed() && lines.next(line)) {
        switch (kindOf(line)) {
        case LineKind::track:
            page.write(waiting == Waiting::information ? lines.kept()
                       : waiting == Waiting::virtualDj ? virtualDj
                                                       : displayName(line, scratch));
            waiting = Waiting::none;
            lines.forget();
            break;
        case LineKind::information:
            if (const auto title = informationTitle(line)) {
                lines.keep(*title);
                waiting = Waiting::information;
            } else {
                waiting = Waiting::none;
                lines.forget();
            }
            break;
        case LineKind::virtualDj:
            if (virtualDjTitle(line, virtualDj)) {
                lines.forget();
                waiting = Waiting::virtualDj;
            }
            break;
        case LineKind::other:
            break;
        }
    }
}

void readHls(LineReader& lines, PageWriter& page, std::string_view playlistPath)
{
    std::string_view line;
    while (lines.next(line)) {
    }
    if (!lines.failed()) {
        // A path may hold line ends; an entry is one line.
        std::string scratch;
        std::string name(displayName(playlistPath, scratch));
        joinLines(name);
        page.write(name);
    }
}

}  // namespace playlist2html
