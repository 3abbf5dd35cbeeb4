#pragma once

#include <span>
#include <string>
#include <string_view>

namespace playlist2html {

// What players show for a track line that no title names, without the
// line's leading and trailing blanks: a file: URI percent-decoded and named
// like a path, another URL as it stands, and a path by its file name without
// its extension. A name that is all extension (".hidden") keeps it, and a
// line ending in a separator stands as it is. `scratch` holds a decoded URI.
std::string_view displayName(std::string_view trackLine, std::string& scratch);

// The same for a text whose bytes may change: a file: URI is decoded where
// it stands, so that a long one is held once.
std::string_view displayName(std::span<char> text);

}  // namespace playlist2html
