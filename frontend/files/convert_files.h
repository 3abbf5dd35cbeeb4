#pragma once

#include "convert_playlist.h"

#include <filesystem>
#include <iosfwd>
#include <string_view>

namespace playlist2html {

// Writes the page for the playlist at `playlistPath` to `pagePath` and echoes
// each entry on `echo`. The page is titled `title`, the playlist path as the
// user gave it. The playlist is opened, and its format told from its first
// block, before the page. A page that is the playlist, and standard output
// that is, are refused (cannotOpen); a page is replaced only when whole.
// The playlist is read as `options` say. Raises a Failure when the
// conversion fails.
void convertPlaylist(const std::filesystem::path& playlistPath, const std::filesystem::path& pagePath,
                     std::string_view title, std::ostream& echo, const ReadOptions& options);

}  // namespace playlist2html
