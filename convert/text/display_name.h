#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace playlist2html {

// What a '+' in a URI stands for: itself, or, in the parts of Spotify's
// local track URIs, a space.
enum class PlusSign { itself, space };

// Makes each % and two hex digits in the `size` bytes at `text` that byte,
// where the text stands, but keeps %0A and %0D as they are written: an entry
// is one line. Returns the text's size now.
std::size_t percentDecode(char* text, std::size_t size, PlusSign plus = PlusSign::itself);

// The same into `decoded`, set to `text` decoded.
void percentDecode(std::string_view text, std::string& decoded, PlusSign plus = PlusSign::itself);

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
