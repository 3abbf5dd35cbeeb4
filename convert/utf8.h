#pragma once

#include "byte_scan.h"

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

struct CodePoint {
    char32_t value;
    std::size_t length;  // in bytes
};

// The character that `text` begins with, or nothing where its bytes are not
// UTF-8 as the standard has it: a stray continuation byte, a cut-short
// sequence, an overlong form, a surrogate, or a value past U+10FFFF.
constexpr std::optional<CodePoint> decodeUtf8(std::string_view text)
{
    if (text.empty()) {
        return std::nullopt;
    }
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80U) {
        return CodePoint{lead, 1};
    }
    struct Form {
        unsigned char leadMask;
        unsigned char leadBits;
        unsigned char payloadMask;
        char32_t smallest;
    };
    constexpr std::array<Form, 3> forms{{
        {0xE0U, 0xC0U, 0x1FU, 0x80U},
        {0xF0U, 0xE0U, 0x0FU, 0x800U},
        {0xF8U, 0xF0U, 0x07U, 0x10000U},
    }};
    for (std::size_t extra = 1; extra <= forms.size(); ++extra) {
        const Form& form = forms[extra - 1];
        if ((lead & form.leadMask) != form.leadBits) {
            continue;
        }
        if (text.size() <= extra) {
            return std::nullopt;
        }
        char32_t value = lead & form.payloadMask;
        for (std::size_t i = 1; i <= extra; ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            if ((byte & 0xC0U) != 0x80U) {
                return std::nullopt;
            }
            value = (value << 6) | (byte & 0x3FU);
        }
        const bool surrogate = value >= 0xD800U && value <= 0xDFFFU;
        if (value < form.smallest || surrogate || value > 0x10FFFFU) {
            return std::nullopt;
        }
        return CodePoint{value, extra + 1};
    }
    return std::nullopt;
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
