#pragma once

#include "scan/byte_scan.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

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

// A byte that goes on a character: no character starts at it.
constexpr bool isUtf8Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

struct CodePoint {
    char32_t value;
    std::size_t length;  // in bytes
};

// The character that `text` begins with, or nothing where its bytes are not
// UTF-8 as the standard has it: a stray continuation byte, a cut-short
// sequence, an overlong form, a surrogate, or a value past U+10FFFF. The
// range of the second byte, which the lead narrows for E0, ED, F0 and F4,
// rules out the last three.
constexpr std::optional<CodePoint> decodeUtf8(std::string_view text)
{
    if (text.empty()) {
        return std::nullopt;
    }
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned lead = byte(0);
    if (lead < 0x80U) {
        return CodePoint{lead, 1};
    }
    const std::size_t length = lead < 0xC2U ? 0 : lead < 0xE0U ? 2 : lead < 0xF0U ? 3 : lead < 0xF5U ? 4 : 0;
    if (length == 0 || text.size() < length) {
        return std::nullopt;
    }
    const unsigned lowest = lead == 0xE0U ? 0xA0U : lead == 0xF0U ? 0x90U : 0x80U;
    const unsigned highest = lead == 0xEDU ? 0x9FU : lead == 0xF4U ? 0x8FU : 0xBFU;
    if (byte(1) < lowest || byte(1) > highest) {
        return std::nullopt;
    }
    char32_t value = lead & (0x7FU >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0U) != 0x80U) {
            return std::nullopt;
        }
        value = (value << 6) | (byte(i) & 0x3FU);
    }
    return CodePoint{value, length};
}

// Whether `text` is UTF-8 throughout. Its ASCII runs are skipped with
// `findNonAscii`, a scan of byte_scan.h, so an ASCII text costs one scan.
template <typename FindNonAscii>
bool isValidUtf8(std::string_view text, FindNonAscii findNonAscii)
{
    const char* const end = text.data() + text.size();
    for (const char* at = text.data(); (at = findNonAscii(at, end)) != end;) {
        const std::optional<CodePoint> point = decodeUtf8(std::string_view(at, static_cast<std::size_t>(end - at)));
        if (!point) {
            return false;
        }
        at += point->length;
    }
    return true;
}

inline bool isValidUtf8(std::string_view text)
{
    return isValidUtf8(text, playlist2html::findNonAscii);
}

}  // namespace playlist2html
