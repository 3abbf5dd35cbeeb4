#pragma once

#include "scan/byte_scan.h"
#include "text/ascii_text.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace playlist2html {

// What a line of an M3U playlist is. Blanks (spaces and tabs) before its
// first other byte do not count.
enum class LineKind {
    track,        // names a track: its first other byte is not '#'
    information,  // an #EXTINF: line, the tag in any letter case
    virtualDj,    // an #EXTVDJ: line, VirtualDJ's, the tag in any letter case
    other,        // another directive, a comment, or a blank line
};

inline constexpr std::string_view informationTag = "#EXTINF:";
inline constexpr std::string_view virtualDjTag = "#EXTVDJ:";

// Players accept a tag in any letter case. Setting bit 5 of a byte maps an
// ASCII capital onto its small letter and no other byte onto a letter, so one
// masked comparison of eight bytes matches the tag exactly, without the locale.
// `smallTag` is a tag of eight bytes, '#' and six letters, in small letters,
// and a colon.
inline bool startsWithTag(std::string_view line, std::array<char, 8> smallTag)
{
    if (line.size() < smallTag.size()) {
        return false;
    }
    constexpr auto letterBits = std::bit_cast<std::uint64_t>(std::array<char, 8>{0, 32, 32, 32, 32, 32, 32, 0});
    std::uint64_t head = 0;
    std::memcpy(&head, line.data(), sizeof head);
    return (head | letterBits) == std::bit_cast<std::uint64_t>(smallTag);
}

inline bool startsWithInformationTag(std::string_view line)
{
    static_assert(informationTag.size() == sizeof(std::uint64_t));
    return startsWithTag(line, {'#', 'e', 'x', 't', 'i', 'n', 'f', ':'});
}

inline bool startsWithVirtualDjTag(std::string_view line)
{
    static_assert(virtualDjTag.size() == sizeof(std::uint64_t));
    return startsWithTag(line, {'#', 'e', 'x', 't', 'v', 'd', 'j', ':'});
}

LineKind kindOfIndented(std::string_view line);

// Most lines begin with their first byte, and most of those are tracks.
inline LineKind kindOf(std::string_view line)
{
    if (line.empty() || isBlank(line[0])) {
        return kindOfIndented(line);
    }
    if (line[0] != '#') {
        return LineKind::track;
    }
    if (startsWithInformationTag(line)) {
        return LineKind::information;
    }
    return startsWithVirtualDjTag(line) ? LineKind::virtualDj : LineKind::other;
}

std::optional<std::string_view> titleOfUncommonLine(std::string_view line);

// The title an information line gives the track after it: the text after
// the first comma outside double-quoted attribute values (or after the first
// comma at all when a quote is left open). A line with no such comma, or with
// only blanks after it, has none. `line` is of the information kind.
inline std::optional<std::string_view> informationTitle(std::string_view line)
{
    // Most lines are "#EXTINF:211,Title": a comma before any quote, and a
    // title that starts with its first byte.
    if (line[0] == '#') {
        const char* const end = line.data() + line.size();
        const char* const separator = findCommaOrQuote(line.data() + informationTag.size(), end);
        if (separator != end && *separator == ',' && end - separator > 1 && !isBlank(separator[1])) {
            return std::string_view(separator + 1, static_cast<std::size_t>(end - separator - 1));
        }
    }
    return titleOfUncommonLine(line);
}

// The title a VirtualDJ line gives the track after it: "Artist - Title" of
// the texts between <artist> and </artist> and between <title> and </title>
// in it, as they stand (VirtualDJ writes '&' bare), in `title`. Returns false,
// leaving `title` alone, where the line has no title that is not blank: it
// then names nothing. `line` is of the virtualDj kind.
bool virtualDjTitle(std::string_view line, std::string& title);

}  // namespace playlist2html
