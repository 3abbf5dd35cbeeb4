#include "formats/m3u_reader.h"

#include "formats/m3u_lines.h"
#include "page/page_writer.h"
#include "readers/line_reader.h"
#include "text/ascii_text.h"
#include "text/display_name.h"

#include <string>

namespace playlist2html {

// An information line's title waits for the next track line, which takes it;
// the next information line, or the end, drops it. The reader keeps its
// bytes meanwhile.
void readM3u(LineReader& lines, PageWriter& page)
{
    bool titleWaits = false;
    std::string scratch;
    std::string_view line;
    while (!page.pageFailed() && lines.next(line)) {
        switch (kindOf(line)) {
        case LineKind::track:
            page.write(titleWaits ? lines.kept() : displayName(line, scratch));
            titleWaits = false;
            lines.forget();
            break;
        case LineKind::information:
            if (const auto title = informationTitle(line)) {
                lines.keep(*title);
                titleWaits = true;
            } else {
                titleWaits = false;
                lines.forget();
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
