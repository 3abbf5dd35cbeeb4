#pragma once

#include "scan/byte_scan.h"

#include <algorithm>
#include <array>
#include <cstddef>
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

// What the bytes a text begins with are as UTF-8 (as the standard has it).
struct DecodedUtf8 {
    enum class Kind : unsigned char {
        character,  // `value`, in `length` bytes
        cutShort,   // the bytes end inside a character: more may make it whole
        // A stray continuation byte, a sequence cut short by another byte,
        // an overlong form, a surrogate, or a value past U+10FFFF.
        notUtf8,
    };
    Kind kind;
    char32_t value;
    std::size_t length;
};

// The character that `text` begins with. The range of the second byte,
// which the lead narrows for E0, ED, F0 and F4, rules out an overlong form,
// a surrogate and a value past U+10FFFF, so a text cut short is told from
// one that is no UTF-8 by the bytes it holds.
constexpr DecodedUtf8 decodeUtf8(std::string_view text)
{
    constexpr DecodedUtf8 notUtf8{DecodedUtf8::Kind::notUtf8, 0, 0};
    if (text.empty()) {
        return {DecodedUtf8::Kind::cutShort, 0, 0};
    }
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned lead = byte(0);
    if (lead < 0x80U) {
        return {DecodedUtf8::Kind::character, lead, 1};
    }
    const std::size_t length = lead < 0xC2U ? 0 : lead < 0xE0U ? 2 : lead < 0xF0U ? 3 : lead < 0xF5U ? 4 : 0;
    if (length == 0) {
        return notUtf8;
    }
    const std::size_t held = std::min(length, text.size());
    const unsigned lowest = lead == 0xE0U ? 0xA0U : lead == 0xF0U ? 0x90U : 0x80U;
    const unsigned highest = lead == 0xEDU ? 0x9FU : lead == 0xF4U ? 0x8FU : 0xBFU;
    if (held > 1 && (byte(1) < lowest || byte(1) > highest)) {
        return notUtf8;
    }
    char32_t value = lead & (0x7FU >> length);
    for (std::size_t i = 1; i < held; ++i) {
        if ((byte(i) & 0xC0U) != 0x80U) {
            return notUtf8;
        }
        value = (value << 6) | (byte(i) & 0x3FU);
    }
    if (held < length) {
        return {DecodedUtf8::Kind::cutShort, 0, 0};
    }
    return {DecodedUtf8::Kind::character, value, length};
}

// Whether `text` is UTF-8 throughout. Its ASCII runs are skipped with
// `findNonAscii`, a scan of byte_scan.h, so an ASCII text costs one scan.
template <typename FindNonAscii>
bool isValidUtf8(std::string_view text, FindNonAscii findNonAscii)
{
    const char* const end = text.data() + text.size();
    for (const char* at = text.data(); (at = findNonAscii(at, end)) != end;) {
        const DecodedUtf8 decoded = decodeUtf8(std::string_view(at, static_cast<std::size_t>(end - at)));
        if (decoded.kind != DecodedUtf8::Kind::character) {
            return false;
        }
        at += decoded.length;
    }
    return true;
}

inline bool isValidUtf8(std::string_view text)
{
    return isValidUtf8(text, playlist2html::findNonAscii);
}

}  // namespace playlist2html
