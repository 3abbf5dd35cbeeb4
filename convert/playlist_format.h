#pragma once

#include <string_view>

namespace playlist2html {

enum class PlaylistFormat { m3u, pls };

// Playlists are told apart by their content, not their name: PLS when the
// first line that is not blank is [playlist] (in any letter case, blanks
// around it allowed), M3U otherwise. `start` is the first block of the
// text, as the line reader will see it.
PlaylistFormat formatOf(std::string_view start);

}  // namespace playlist2html
