#pragma once

#include <optional>
#include <string_view>

namespace playlist2html {

// The display title of an `#EXTINF:` information line: the text after the
// first comma that stands outside double-quoted attribute values, or after the
// first comma at all when every comma is quoted. Any other line has none.
std::optional<std::string_view> trackTitle(std::string_view line);

}  // namespace playlist2html
