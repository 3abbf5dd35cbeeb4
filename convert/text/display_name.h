#pragma once

#include <string>
#include <string_view>

namespace playlist2html {

// What players show for a track line that no title names, without the
// line's leading and trailing blanks: a file: URI percent-decoded and named
// like a path, another URL as it stands, and a path by its file name without
// its extension. A name that is all extension (".hidden") keeps it, and a
// line ending in a separator stands as it is. `scratch` holds a decoded URI.
std::string_view displayName(std::string_view trackLine, std::string& scratch);

// Sets `decoded` to `text` with each %XX made its byte, but a line end kept
// as it is written: an entry is one line.
void percentDecode(std::string_view text, std::string& decoded);

}  // namespace playlist2html
