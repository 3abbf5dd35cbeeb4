#include "readers/playlist_format.h"

#include "io/byte_sources.h"
#include "readers/csv_fields.h"
#include "readers/json_playlist_kind.h"
#include "readers/key_value_line.h"
#include "scan/byte_order.h"
#include "text/ascii_text.h"

#include <algorithm>
#include <array>
#include <cstdint>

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

// Audacious writes the playlist's title first and a uri= line for each track.
bool isAudaciousPlaylist(std::string_view start)
{
    const auto first = keyValueLine(takeFirstLine(start));
    if (!first || first->key != "title") {
        return false;
    }
    while (!start.empty()) {
        const auto keyed = keyValueLine(takeFirstLine(start));
        if (keyed && keyed->key == "uri") {
            return true;
        }
    }
    return false;
}

// AIMP's playlists open with their summary section.
constexpr std::string_view aimpSummaryHeader = "#-----summary-----#";

// Bytes before an XML declaration or document type on the first line: an
// XML document damaged at its start, not a list of lines.
bool isDamagedXml(std::string_view firstLine)
{
    return firstLine.find("<?xml") != std::string_view::npos || firstLine.find("<!DOCTYPE") != std::string_view::npos;
}

// "1.0/Serato ScratchLive Crate" in UTF-16 big-endian, which a crate's first
// record, its version, begins with.
constexpr std::string_view seratoCrateVersion = "1.0/Serato ScratchLive Crate";
constexpr auto seratoCrateVersionUnits = [] {
    std::array<char, 2 * seratoCrateVersion.size()> units{};
    for (std::size_t i = 0; i < seratoCrateVersion.size(); ++i) {
        units[2 * i + 1] = seratoCrateVersion[i];
    }
    return units;
}();

// A record is a tag of four bytes, its body's length in four bytes, big-endian,
// and the body.
bool isSeratoCrate(std::string_view fileStart)
{
    constexpr std::size_t headerSize = 8;
    const std::string_view units(seratoCrateVersionUnits.data(), seratoCrateVersionUnits.size());
    if (fileStart.size() < headerSize + units.size() || !fileStart.starts_with("vrsn")) {
        return false;
    }
    const std::uint64_t length = unsignedOf(fileStart.substr(4, 4), ByteOrder::bigEndian);
    return length >= units.size() && fileStart.substr(headerSize).starts_with(units);
}

// DeaDBeeF loads major version 1 from minor version 1 on.
bool isLoadedDeadbeefVersion(std::string_view fileStart)
{
    constexpr std::size_t majorAt = 4;
    return fileStart.size() > majorAt + 1 && fileStart[majorAt] == 1 && fileStart[majorAt + 1] != 0;
}

// '{', or '[' and then, past white space, a value that begins with '{', '['
// or '"', or the ']' of an empty array: "[playlist]" stays a PLS header.
bool isJson(std::string_view start)
{
    if (start.starts_with('{')) {
        return true;
    }
    if (!start.starts_with('[')) {
        return false;
    }
    const auto value = std::find_if_not(start.begin() + 1, start.end(), isWhiteSpace);
    return value != start.end() && std::string_view("{[\"]").find(*value) != std::string_view::npos;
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

std::optional<PlaylistFormat> binaryFormatOf(std::string_view fileStart)
{
    if (fileStart.starts_with("DBPL")) {
        return isLoadedDeadbeefVersion(fileStart) ? PlaylistFormat::deadbeef : PlaylistFormat::noPlaylist;
    }
    if (isSeratoCrate(fileStart)) {
        return PlaylistFormat::seratoCrate;
    }
    return std::nullopt;
}

bool isHeaderLine(std::string_view line, std::string_view header)
{
    return equalsIgnoringCase(withoutBlanksAround(line), header);
}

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
    if (isAudaciousPlaylist(start)) {
        return PlaylistFormat::audacious;
    }
    if (isHeaderLine(firstLine, aimpSummaryHeader)) {
        return PlaylistFormat::aimp;
    }
    if (isDamagedXml(firstLine)) {
        return PlaylistFormat::noPlaylist;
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
