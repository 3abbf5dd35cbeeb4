#pragma once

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
    xml,         // the root element tells which
    itunesXml,   // XML whose start names iTunes' track table, so a plist root is a playlist
    notText,     // binary: no playlist
};

// Playlists are told apart by their content, not their name. `start` is the
// first block of the text, after any UTF-16 decoding, from its first byte
// that is not a byte-order mark, a blank or a line end; a Ctrl-Z in it ends
// the data. A NUL byte makes it no text; a '<' first makes it XML; the first
// line (and for a CUE sheet the first that is not a REM) tells the formats
// that name themselves there; a [playlist] line before any #EXT line makes a
// PLS, and an HLS tag an HLS stream; any other text is M3U.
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
