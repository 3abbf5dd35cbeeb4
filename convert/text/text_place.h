#pragma once

#include <cstdint>
#include <string_view>

namespace playlist2html {

// Where a byte lies in a text, counted from 1, as an editor shows it.
struct TextPlace {
    std::uint64_t line = 1;
    std::uint64_t column = 1;
};

// The place of the byte just past `before`, the text from its start. Lines
// end at a line feed, a carriage return and line feed, or a lone carriage
// return; a column counts characters, each byte one in a line that is not
// UTF-8. Made only when a failure is told, so it takes its time.
TextPlace placeAfter(std::string_view before);

}  // namespace playlist2html
