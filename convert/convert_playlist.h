#pragma once

#include "legacy_decoder.h"

#include <filesystem>
#include <iosfwd>
#include <string_view>

namespace playlist2html {

// Why a conversion failed. The conversion raises these as exceptions.
enum class FailureCode : int {
    cannotOpen = 1,  // a file cannot be opened, or the page would overwrite the playlist
    cannotRead = 2,
    cannotWrite = 3,
};

// Writes the page for the playlist at `playlistPath` to `pagePath` and echoes
// each entry on `echo`. The page is titled `title`, the playlist path as the
// user gave it. The playlist is opened, and its format told from its first
// block, before the page: when either fails, the page is left alone. An
// entry, or the title, that is not UTF-8 is read with `legacy`.
void convertPlaylist(std::filesystem::path playlistPath, std::filesystem::path pagePath,
                     std::string_view title, std::ostream& echo,
                     const LegacyDecoder& legacy = windows1252Decoder());

// The conversion over streams: reads `playlist` (M3U, PLS or XML, UTF-8 or
// UTF-16), writes the page titled `title` to `page` and one line per entry
// to `echo`. Raises cannotRead when `playlist` fails and cannotWrite when a
// write to `page` or `echo` does; the page keeps what was written before the
// failure. `echo` is flushed; `page` is left for its owner to flush and
// close, and check.
void convertStream(std::istream& playlist, std::string_view title, std::ostream& page,
                   std::ostream& echo, const LegacyDecoder& legacy = windows1252Decoder());

}  // namespace playlist2html
