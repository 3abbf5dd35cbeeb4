#include "readers/playlist_format.h"

#include "io/byte_source.h"
#include "text/ascii_text.h"

#include <algorithm>
#include <array>

namespace playlist2html {
namespace {

constexpr std::array cueOpeningKeywords{"performer", "title", "file", "catalog", "songwriter", "cdtextfile"};

// The first line that is not blank and not a REM opens with a sheet's
// keyword, and a FILE line follows in the block. A line the block cuts
// short is its last.
bool isCueSheet(std::string_view start)
{
    std::string_view line;
    do {
        line = takeFirstLine(start);
    } while (!start.empty() && (isBlank(line) || startsWithWord(line, "rem")));
    if (std::ranges::none_of(cueOpeningKeywords, [&](const char* word) { return startsWithWord(line, word); })) {
        return false;
    }
    while (!startsWithWord(line, "file")) {
        if (start.empty()) {
            return false;
        }
        line = takeFirstLine(start);
    }
    return true;
}

// A header of tab-separated names, the first of them Name, one of them Artist.
bool isTextExport(std::string_view firstLine)
{
    if (!firstLine.starts_with("Name\t")) {
        return false;
    }
    for (std::size_t at = 0; at != std::string_view::npos;) {
        const std::size_t end = firstLine.find('\t', at);
        if (firstLine.substr(at, end - at) == "Artist") {
            return true;
        }
        at = end == std::string_view::npos ? end : end + 1;
    }
    return false;
}

// A [playlist] header after lines of another kind (a saved stream's
// response header) still makes a PLS; after an #EXT line it is a line of an
// M3U. A line HLS alone writes makes the M3U one stream.
PlaylistFormat formatOfLines(std::string_view start)
{
    bool extended = false;
    while (!start.empty()) {
        const std::string_view text = withoutLeadingBlanks(takeFirstLine(start));
        if (!extended && isHeaderLine(text, headerOf(PlaylistFormat::pls))) {
            return PlaylistFormat::pls;
        }
        if (startsWithIgnoringCase(text, "#ext-x-targetduration") || startsWithIgnoringCase(text, "#ext-x-stream-inf")) {
            return PlaylistFormat::hls;
        }
        extended = extended || startsWithIgnoringCase(text, "#ext");
    }
    return PlaylistFormat::m3u;
}

}  // namespace

bool isHeaderLine(std::string_view line, std::string_view header)
{
    return equalsIgnoringCase(withoutBlanksAround(line), header);
}

PlaylistFormat formatOf(std::string_view start)
{
    start = start.substr(0, start.find(endOfData));
    if (start.find('\0') != std::string_view::npos) {
        return PlaylistFormat::notText;
    }
    if (start.starts_with('<')) {
        constexpr std::string_view trackTable = "<key>Tracks</key>";
        return start.find(trackTable) != std::string_view::npos ? PlaylistFormat::itunesXml : PlaylistFormat::xml;
    }
    std::string_view rest = start;
    const std::string_view firstLine = takeFirstLine(rest);
    for (const PlaylistFormat format : {PlaylistFormat::iniAsx, PlaylistFormat::potPlayer, PlaylistFormat::mpcHc}) {
        if (isHeaderLine(firstLine, headerOf(format))) {
            return format;
        }
    }
    if (isTextExport(firstLine)) {
        return PlaylistFormat::textExport;
    }
    if (isCueSheet(start)) {
        return PlaylistFormat::cue;
    }
    return formatOfLines(start);
}

}  // namespace playlist2html
