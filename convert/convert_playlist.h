#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace playlist2html {

// Why a conversion failed. The conversion raises these as exceptions.
enum class FailureCode : int {
    cannotOpen = 1,  // a file cannot be opened, or the page would overwrite the playlist
    cannotRead = 2,
    cannotWrite = 3,
};

// Writes the page for the playlist at `playlistPath` to `pagePath`, titled
// with the playlist path, and echoes each track title on standard output.
// The playlist is opened first: when it cannot be, the page is left alone.
void convertPlaylist(std::string playlistPath, std::string pagePath);

// The conversion over streams: reads `playlist`, writes the page titled
// `title` to `page` and one line per track title to `echo`. Raises
// cannotRead when `playlist` fails and cannotWrite when `page` or `echo` does;
// the page keeps what was written before the failure.
void convertStream(std::istream& playlist, std::string_view title, std::ostream& page,
                   std::ostream& echo);

}  // namespace playlist2html
