#pragma once

#include <string>
#include <string_view>

namespace playlist2html {

// What a '+' in a URI stands for: itself, or, in the parts of Spotify's
// local track URIs, a space.
enum class PlusSign { itself, space };

// Sets `decoded` to `text` with each % and two hex digits made that byte,
// but %0A and %0D kept as they are written: an entry is one line.
void percentDecode(std::string_view text, std::string& decoded, PlusSign plus = PlusSign::itself);

// What players show for a track line that no title names, without the
// line's leading and trailing blanks: a file: URI percent-decoded and named
// like a path, another URL as it stands, and a path by its file name without
// its extension. A name that is all extension (".hidden") keeps it, and a
// line ending in a separator stands as it is. `scratch` holds a decoded URI.
std::string_view displayName(std::string_view trackLine, std::string& scratch);

}  // namespace playlist2html
