#include "formats/aimp_playlist.h"

#include "formats/artist_title.h"
#include "page/page_writer.h"
#include "readers/line_reader.h"
#include "text/ascii_text.h"
#include "text/display_name.h"

#include <string>

namespace playlist2html {
namespace {

constexpr std::string_view sectionOpening = "#-----";
constexpr std::string_view sectionClosing = "-----#";

// #-----SUMMARY-----#, #-----SETTINGS-----#, #-----CONTENT-----#.
bool isSectionHeader(std::string_view text)
{
    return text.size() >= sectionOpening.size() + sectionClosing.size() && text.starts_with(sectionOpening) &&
           text.ends_with(sectionClosing);
}

// The field `text` begins with, taken from it with the '|' after it.
std::string_view takeField(std::string_view& text)
{
    const std::size_t end = text.find('|');
    const std::string_view field = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return field;
}

}  // namespace

void readAimpPlaylist(LineReader& lines, PageWriter& page)
{
    bool inContent = false;
    std::string entry;
    std::string_view line;
    while (!page.pageFailed() && lines.next(line)) {
        std::string_view fields = withoutBlanksAround(line);
        if (isSectionHeader(fields)) {
            inContent = equalsIgnoringCase(fields, "#-----content-----#");
            continue;
        }
        if (!inContent || fields.empty() || fields.front() == '-') {
            continue;
        }
        const std::string_view path = takeField(fields);
        const std::string_view title = takeField(fields);
        const std::string_view artist = takeField(fields);
        if (composeArtistTitle(entry, artist, title)) {
            page.write(entry);
        } else if (!isBlank(path)) {
            page.write(displayName(path, entry));
        }
    }
}

}  // namespace playlist2html
