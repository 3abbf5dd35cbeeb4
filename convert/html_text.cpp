#include "html_text.h"

#include "byte_scan.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

namespace playlist2html {
namespace {

struct CodePoint {
    char32_t value;
    std::size_t length;  // in bytes
};

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0U) == 0x80U;
}

// The character that begins at `at`, or nothing where the bytes are not
// UTF-8: a stray continuation byte, a cut-short sequence, an overlong form, a
// surrogate, or a value past U+10FFFF.
std::optional<CodePoint> decodeUtf8(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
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
        if (text.size() - at <= extra) {
            return std::nullopt;
        }
        char32_t value = lead & form.payloadMask;
        for (std::size_t i = 1; i <= extra; ++i) {
            const auto byte = static_cast<unsigned char>(text[at + i]);
            if (!isContinuation(byte)) {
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

bool isValidUtf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::optional<CodePoint> point = decodeUtf8(text, at);
        if (!point) {
            return false;
        }
        at += point->length;
    }
    return true;
}

void appendCharacterReference(OutputBuffer& out, char32_t value)
{
    constexpr std::string_view hexDigits = "0123456789ABCDEF";
    std::array<char, 8> digits{};
    std::size_t count = 0;
    do {
        digits[count++] = hexDigits[value % 16];
        value /= 16;
    } while (value != 0);
    out.append("&#x");
    while (count > 0) {
        out.append(std::string_view(&digits[--count], 1));
    }
    out.append(";");
}

}  // namespace

// Escaped straight into the output buffer, in pieces that fit it however
// many bytes need escaping.
void appendHtmlText(OutputBuffer& out, std::string_view text)
{
    while (!text.empty()) {
        const std::string_view piece = text.substr(0, longestHtmlPiece);
        char* const to = out.room(escapeRoom(piece.size()));
        out.commit(escapeMarkup(piece.data(), piece.data() + piece.size(), to));
        text.remove_prefix(piece.size());
    }
}

void appendHtmlTitle(OutputBuffer& out, std::string_view title)
{
    if (!isValidUtf8(title)) {
        appendHtmlText(out, title);
        return;
    }
    for (std::size_t at = 0; at < title.size();) {
        const CodePoint point = *decodeUtf8(title, at);
        if (point.length == 1) {
            appendHtmlText(out, title.substr(at, 1));
        } else {
            appendCharacterReference(out, point.value);
        }
        at += point.length;
    }
}

}  // namespace playlist2html
