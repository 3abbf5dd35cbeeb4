#include "legacy_decoder.h"

#include "text/utf8.h"

#include <array>

namespace playlist2html {
namespace {

// 0x80 to 0x9F; every other byte is its own code point.
constexpr std::array<char16_t, 32> fromByte80{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

char32_t windows1252Character(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? fromByte80[byte - 0x80] : byte;
}

// Each byte is a character: no piece cuts one short.
std::size_t Windows1252Decoder::appendDecoded(std::string& out, std::string_view bytes, PieceOfText) const
{
    for (const char byte : bytes) {
        appendUtf8(out, windows1252Character(static_cast<unsigned char>(byte)));
    }
    return bytes.size();
}

const LegacyDecoder& windows1252Decoder()
{
    static const Windows1252Decoder decoder;
    return decoder;
}

}  // namespace playlist2html
