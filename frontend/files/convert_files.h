#pragma once

#include "console/write_through_buffer.h"
#include "failure.h"
#include "files/path_argument.h"
#include "playlist_conversion.h"

namespace playlist2html {

// Writes the page for `playlist` to `page` and echoes each entry on `echo`.
// The page is titled by the playlist path as the user gave it. The playlist
// is opened, and its format told from its first block, before the page. A
// page that is the playlist, and standard output that is, are refused
// (cannotOpen); a page is replaced only when whole. Where the page is
// standard output's own file, the echo is not written. The playlist is read
// as `options` say. Raises a Failure when the conversion fails, which names
// the file that failed as the user did (none for standard output) and the
// system's error.
void convertPlaylist(const PathArgument& playlist, const PathArgument& page, WriteThroughBuffer& echo,
                     const ReadOptions& options);

}  // namespace playlist2html
