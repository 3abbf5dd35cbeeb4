#pragma once

#include <string_view>

namespace playlist2html {

class LineReader;
class PageWriter;

// Writes an entry for each track of an M3U playlist, extended or plain: the
// title of the information line before it, or else its display name.
void readM3u(LineReader& lines, PageWriter& page);

// Writes the one entry of an HLS playlist, a media or a master playlist:
// players play it as one stream, not as its segments or variants. It is
// named by the display name of `playlistPath`, the playlist's own path, once
// the playlist has been read to its end.
void readHls(LineReader& lines, PageWriter& page, std::string_view playlistPath);

}  // namespace playlist2html
