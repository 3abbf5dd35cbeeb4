#pragma once

#include <string_view>

namespace playlist2html {

enum class PlaylistFormat { m3u, pls, xml };

// Playlists are told apart by their content, not their name: XML when the
// first byte that is not a blank or a line end is '<'; PLS when the first
// line that is not blank is [playlist] (in any letter case, blanks around it
// allowed); M3U otherwise. `start` is the first block of the text, after any
// UTF-16 decoding.
PlaylistFormat formatOf(std::string_view start);

}  // namespace playlist2html
