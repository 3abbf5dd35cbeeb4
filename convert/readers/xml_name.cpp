#include "readers/xml_name.h"

#include "scan/byte_scan.h"
#include "text/utf8.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace playlist2html {
namespace {

// What one byte tells of a name. A colon is told apart, as it ends a prefix.
enum class NameByte : unsigned char { none, starts, goesOn, colon, beyondAscii };

constexpr auto nameBytes = [] {
    std::array<NameByte, 256> bytes{};
    for (int c = 0; c < 128; ++c) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digitOrMark = (c >= '0' && c <= '9') || c == '-' || c == '.';
        bytes[c] = letter ? NameByte::starts : digitOrMark ? NameByte::goesOn : NameByte::none;
    }
    bytes[':'] = NameByte::colon;
    for (int c = 128; c < 256; ++c) {
        bytes[c] = NameByte::beyondAscii;
    }
    return bytes;
}();

// NameStartChar past ASCII.
constexpr bool startsName(char32_t c)
{
    return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
           (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

// NameChar past ASCII.
constexpr bool goesOnName(char32_t c)
{
    return startsName(c) || c == 0xB7 || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

}  // namespace

ScannedName scanName(const char* from, const char* to)
{
    // Most names are ASCII letters and '_' up to a byte that goes on no
    // name, which one scan tells.
    if (from != to && nameBytes[static_cast<unsigned char>(*from)] == NameByte::starts) {
        const char* const end = findNonLetter(from, to);
        if (end != to && nameBytes[static_cast<unsigned char>(*end)] == NameByte::none) {
            return {end, from, true};
        }
    }
    const char* p = from;
    const char* local = from;
    bool wellFormed = true;
    bool partStarts = true;  // the next character begins the name or its local part
    while (p != to) {
        const NameByte kind = nameBytes[static_cast<unsigned char>(*p)];
        bool starts = kind == NameByte::starts;
        std::size_t length = 1;
        if (kind == NameByte::beyondAscii) {
            // Bytes that are no UTF-8 go on no name.
            const DecodedUtf8 decoded = decodeUtf8(std::string_view(p, static_cast<std::size_t>(to - p)));
            if (decoded.kind == DecodedUtf8::Kind::cutShort) {
                return {to, local, wellFormed};
            }
            if (decoded.kind == DecodedUtf8::Kind::notUtf8 || !goesOnName(decoded.value)) {
                break;
            }
            starts = startsName(decoded.value);
            length = decoded.length;
        } else if (kind == NameByte::none) {
            break;
        } else if (kind == NameByte::colon) {
            wellFormed = wellFormed && !partStarts && local == from;
            local = p + 1;
            partStarts = true;
            ++p;
            continue;
        }
        wellFormed = wellFormed && (starts || !partStarts);
        partStarts = false;
        p += length;
    }
    return {p, local, wellFormed && !partStarts};
}

bool mayGoOnName(char c)
{
    return nameBytes[static_cast<unsigned char>(c)] != NameByte::none;
}

std::string shownName(std::string_view name)
{
    constexpr std::size_t longestShown = 64;
    if (name.size() <= longestShown) {
        return std::string(name);
    }
    std::size_t cut = longestShown;
    while (cut > 0 && isUtf8Continuation(name[cut])) {
        --cut;
    }
    return std::string(name.substr(0, cut)) + "...";
}

}  // namespace playlist2html
