#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace playlist2html {

// The UTF-8 bytes of one character.
struct Utf8 {
    std::array<char, 4> bytes;
    std::size_t length;
};

constexpr Utf8 encodeUtf8(char32_t c)
{
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (c < 0x80) {
        return {{byte(c)}, 1};
    }
    if (c < 0x800) {
        return {{byte(0xC0 | c >> 6), byte(0x80 | (c & 0x3F))}, 2};
    }
    if (c < 0x10000) {
        return {{byte(0xE0 | c >> 12), byte(0x80 | (c >> 6 & 0x3F)), byte(0x80 | (c & 0x3F))}, 3};
    }
    return {{byte(0xF0 | c >> 18), byte(0x80 | (c >> 12 & 0x3F)), byte(0x80 | (c >> 6 & 0x3F)), byte(0x80 | (c & 0x3F))},
            4};
}

inline void appendUtf8(std::string& out, char32_t c)
{
    const Utf8 utf8 = encodeUtf8(c);
    out.append(utf8.bytes.data(), utf8.length);
}

}  // namespace playlist2html
