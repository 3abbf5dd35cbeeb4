#include "text/text_place.h"

#include "text/utf8.h"

#include <algorithm>
#include <cstddef>
#include <functional>

namespace playlist2html {

TextPlace placeAfter(std::string_view before)
{
    TextPlace place;
    std::size_t lineStart = 0;
    for (std::size_t at = before.find_first_of("\r\n"); at != std::string_view::npos;
         at = before.find_first_of("\r\n", lineStart)) {
        const bool crLf = before.substr(at).starts_with("\r\n");
        lineStart = at + (crLf ? 2 : 1);
        ++place.line;
    }
    const std::string_view line = before.substr(lineStart);
    const auto characters = isValidUtf8(line) ? std::ranges::count_if(line, std::not_fn(isUtf8Continuation))
                                              : static_cast<std::ptrdiff_t>(line.size());
    place.column = static_cast<std::uint64_t>(characters) + 1;
    return place;
}

}  // namespace playlist2html
