#include "page/html_text.h"

#include "scan/byte_scan.h"
#include "text/utf8.h"

#include <algorithm>
#include <bit>

namespace playlist2html {
namespace {

// Upper-case hexadecimal digits without leading zeros, as the page has always
// written them.
char* writeCharacterReference(char32_t value, char* out)
{
    constexpr std::string_view hexDigits = "0123456789ABCDEF";
    const int digits = (std::bit_width(static_cast<std::uint32_t>(value)) + 3) / 4;
    *out++ = '&';
    *out++ = '#';
    *out++ = 'x';
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        *out++ = hexDigits[(value >> shift) & 0xFU];
    }
    *out++ = ';';
    return out;
}

}  // namespace

char* writeHtmlCharacters(const char* from, const char* to, char* out)
{
    while (from != to) {
        if (!portable::isNonAscii(*from)) {
            out = portable::escapeByte(*from++, out);
            continue;
        }
        const DecodedUtf8 decoded = decodeUtf8(std::string_view(from, static_cast<std::size_t>(to - from)));
        if (decoded.kind != DecodedUtf8::Kind::character) {
            return nullptr;
        }
        out = writeCharacterReference(decoded.value, out);
        from += decoded.length;
    }
    return out;
}

// The block escaping takes the text up to its first byte outside ASCII.
char* writeHtmlText(const char* from, const char* to, char* out)
{
    const Escaped ascii = escapeMarkup(from, to, out);
    return writeHtmlCharacters(ascii.read, to, ascii.escaped);
}

// A text of one piece is checked as it is written and kept only when it is
// UTF-8; a longer one, which is rare, is checked first. A piece ends
// between two characters.
bool appendHtmlText(OutputBuffer& out, std::string_view text)
{
    if (text.size() > longestHtmlPiece && !isValidUtf8(text)) {
        return false;
    }
    while (!text.empty()) {
        std::size_t size = std::min(text.size(), longestHtmlPiece);
        while (size < text.size() && isUtf8Continuation(text[size])) {
            --size;
        }
        char* const end = writeHtmlText(text.data(), text.data() + size, out.room(escapeRoom(size)));
        if (end == nullptr) {
            return false;
        }
        out.commit(end);
        text.remove_prefix(size);
    }
    return true;
}

}  // namespace playlist2html
