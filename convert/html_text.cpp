#include "html_text.h"

#include "byte_scan.h"
#include "utf8.h"

#include <array>
#include <optional>

namespace playlist2html {
namespace {

// "&#x10FFFF;", the longest reference.
constexpr std::size_t longestReference = 10;

// Upper-case hexadecimal digits without leading zeros, as the page has always
// written them.
char* writeCharacterReference(char32_t value, char* out)
{
    constexpr std::string_view hexDigits = "0123456789ABCDEF";
    std::array<char, 8> digits{};
    std::size_t count = 0;
    do {
        digits[count++] = hexDigits[value % 16];
        value /= 16;
    } while (value != 0);
    *out++ = '&';
    *out++ = '#';
    *out++ = 'x';
    while (count > 0) {
        *out++ = digits[--count];
    }
    *out++ = ';';
    return out;
}

// Escaped straight into the output buffer, in pieces that fit it however
// many bytes need escaping.
void appendAscii(OutputBuffer& out, std::string_view ascii)
{
    while (!ascii.empty()) {
        const std::string_view piece = ascii.substr(0, longestHtmlPiece);
        char* const to = out.room(escapeRoom(piece.size()));
        out.commit(escapeMarkup(piece.data(), piece.data() + piece.size(), to));
        ascii.remove_prefix(piece.size());
    }
}

}  // namespace

void appendHtmlText(OutputBuffer& out, std::string_view text)
{
    const char* const end = text.data() + text.size();
    for (const char* at = text.data(); at != end;) {
        const char* const nonAscii = findNonAscii(at, end);
        appendAscii(out, std::string_view(at, static_cast<std::size_t>(nonAscii - at)));
        if (nonAscii == end) {
            return;
        }
        const CodePoint point = *decodeUtf8(std::string_view(nonAscii, static_cast<std::size_t>(end - nonAscii)));
        out.commit(writeCharacterReference(point.value, out.room(longestReference)));
        at = nonAscii + point.length;
    }
}

}  // namespace playlist2html
