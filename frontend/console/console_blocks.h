#pragma once

#include <cstddef>
#include <string_view>

namespace playlist2html {

// How many UTF-16 units of `text` to hand to one console write of at most
// `limit` units: a block never ends between the two halves of a surrogate
// pair, which the console would show as two broken characters.
template <typename Unit>
std::size_t consoleBlockLength(std::basic_string_view<Unit> text, std::size_t limit)
{
    if (text.size() <= limit) {
        return text.size();
    }
    const auto last = static_cast<char32_t>(text[limit - 1]);
    const bool highSurrogate = last >= 0xD800 && last <= 0xDBFF;
    return highSurrogate && limit > 1 ? limit - 1 : limit;
}

}  // namespace playlist2html
