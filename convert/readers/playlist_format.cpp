#include "readers/playlist_format.h"

#include "io/byte_source.h"
#include "readers/csv_fields.h"
#include "readers/json_playlist_kind.h"
#include "text/ascii_text.h"

#include <algorithm>
#include <array>

namespace playlist2html {
namespace {

// The lines of a block, each without its line end. A line the block cuts
// short is the last one.
class BlockLines {
public:
    explicit BlockLines(std::string_view block) : rest_(block) {}

    bool next(std::string_view& line)
    {
        if (rest_.empty()) {
            return false;
        }
        const std::size_t end = std::min(rest_.size(), rest_.find_first_of("\r\n"));
        line = rest_.substr(0, end);
        const bool crLf = rest_.substr(end).starts_with("\r\n");
        rest_.remove_prefix(std::min(rest_.size(), end + (crLf ? 2 : 1)));
        return true;
    }

private:
    std::string_view rest_;
};

constexpr std::array cueOpeningKeywords{"performer", "title", "file", "catalog", "songwriter", "cdtextfile"};

bool isLineNamed(std::string_view line, std::string_view lowerName)
{
    return equalsIgnoringCase(withoutBlanksAround(line), lowerName);
}

// The first line that is not blank and not a REM opens with a sheet's
// keyword, and a FILE line follows in the block.
bool isCueSheet(std::string_view start)
{
    BlockLines lines(start);
    std::string_view line;
    while (lines.next(line) && (isBlank(line) || startsWithWord(line, "rem"))) {
    }
    if (std::ranges::none_of(cueOpeningKeywords, [&](const char* word) { return startsWithWord(line, word); })) {
        return false;
    }
    do {
        if (startsWithWord(line, "file")) {
            return true;
        }
    } while (lines.next(line));
    return false;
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

// '{', or '[' and then, past white space, a value that begins with '{', '['
// or '"', or the ']' of an empty array: "[playlist]" stays a PLS header.
bool isJson(std::string_view start)
{
    if (start.starts_with('{')) {
        return true;
    }
    const std::size_t value = start.find_first_not_of(" \t\r\n", 1);
    return start.starts_with('[') && value != std::string_view::npos && std::string_view("{[\"]").find(start[value]) != std::string_view::npos;
}

// A [playlist] header after lines of another kind (a saved stream's
// response header) still makes a PLS; after an #EXT line it is a line of an
// M3U. A line HLS alone writes makes the M3U one stream.
PlaylistFormat formatOfLines(std::string_view start)
{
    BlockLines lines(start);
    std::string_view line;
    bool extended = false;
    while (lines.next(line)) {
        const std::string_view text = withoutLeadingBlanks(line);
        if (!extended && isLineNamed(text, "[playlist]")) {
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

PlaylistFormat formatOf(std::string_view start)
{
    start = start.substr(0, start.find(endOfData));
    if (start.find('\0') != std::string_view::npos) {
        return PlaylistFormat::noPlaylist;
    }
    if (start.starts_with('<')) {
        constexpr std::string_view trackTable = "<key>Tracks</key>";
        return start.find(trackTable) != std::string_view::npos ? PlaylistFormat::itunesXml : PlaylistFormat::xml;
    }
    // JSON with comments, such as a smart playlist's rules, which name no tracks.
    if (start.starts_with("/*")) {
        return PlaylistFormat::noPlaylist;
    }
    if (isJson(start)) {
        return jsonPlaylistKindOf(start) == JsonPlaylistKind::none ? PlaylistFormat::noPlaylist : PlaylistFormat::json;
    }
    const std::string_view firstLine = start.substr(0, start.find_first_of("\r\n"));
    if (isLineNamed(firstLine, "[reference]")) {
        return PlaylistFormat::iniAsx;
    }
    if (isLineNamed(firstLine, "daumplaylist")) {
        return PlaylistFormat::potPlayer;
    }
    if (isLineNamed(firstLine, "mpcplaylist")) {
        return PlaylistFormat::mpcHc;
    }
    if (isTextExport(firstLine)) {
        return PlaylistFormat::textExport;
    }
    if (isVideoIdHeader(firstLine)) {
        return PlaylistFormat::noPlaylist;
    }
    if (isCsvExportHeader(firstLine)) {
        return PlaylistFormat::csvExport;
    }
    if (isCueSheet(start)) {
        return PlaylistFormat::cue;
    }
    return formatOfLines(start);
}

}  // namespace playlist2html
