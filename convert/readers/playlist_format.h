#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace playlist2html {

enum class PlaylistFormat {
    m3u,         // extended or plain
    hls,         // an M3U that describes one stream
    pls,
    iniAsx,      // [Reference] with RefN= lines, as Windows Media Player writes streams
    potPlayer,   // DAUMPLAYLIST
    mpcHc,       // MPCPLAYLIST
    cue,         // a CUE sheet
    textExport,  // iTunes' and Apple Music's tab-separated export
    audacious,   // Audacious' .audpl: key=value lines, a uri= line for each track
    aimp,        // AIMP's .aimppl4: sections, the tracks' fields split at '|'
    csvExport,   // a playlist export in CSV, with title and artist columns
    xml,         // the root element tells which
    itunesXml,   // XML whose start names iTunes' track table, so a plist root is a playlist
    json,        // the top-level keys tell which
    deadbeef,    // DeaDBeeF's binary .dbpl
    seratoCrate,  // Serato's binary .crate
    noPlaylist,  // binary, XML damaged at its start, or a text that names no tracks: refused before any page is touched
};

// The binary playlists are told by the file's very first bytes, before
// anything else: `fileStart` is as many of them as there are, up to
// binaryStartSize. A DeaDBeeF playlist of a version its player does not load
// is no playlist.
inline constexpr std::size_t binaryStartSize = 64;
std::optional<PlaylistFormat> binaryFormatOf(std::string_view fileStart);

// Playlists are told apart by their content, not their name. `start` is the
// first block of the text, after any UTF-16 decoding, from its first byte
// that is not a byte-order mark, a blank or a line end; a Ctrl-Z in it ends
// the data. A NUL byte makes it no text; a '<' first makes it XML; '{', or
// '[' and the start of a value, JSON, whose top-level keys the block may
// already show to name no playlist, and a comment first (JSON with
// comments) no playlist; the first line (and for a CUE sheet the first that
// is not a REM) tells the formats that name themselves there, a first line
// that holds an XML declaration or document type after other bytes makes it
// no playlist (XML damaged at its start), and a CSV header with a title and
// an artist column an export (one that names videos alone no playlist); a
// [playlist] line before any #EXT line makes a PLS, and an HLS tag an HLS
// stream; any other text is M3U.
PlaylistFormat formatOf(std::string_view start);

// The header line of a list that numbers its entries, in small letters, or
// empty for a format that has none.
constexpr std::string_view headerOf(PlaylistFormat format)
{
    switch (format) {
    case PlaylistFormat::pls:
        return "[playlist]";
    case PlaylistFormat::iniAsx:
        return "[reference]";
    case PlaylistFormat::potPlayer:
        return "daumplaylist";
    case PlaylistFormat::mpcHc:
        return "mpcplaylist";
    default:
        return {};
    }
}

// Whether `line` is `header` (in small letters) in any letter case, with
// blanks around it allowed.
bool isHeaderLine(std::string_view line, std::string_view header);

}  // namespace playlist2html
