#include "track_title.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace playlist2html {
namespace {

constexpr std::string_view informationTag = "#EXTINF:";

// Players accept the tag in any letter case. Setting bit 5 of a byte maps an
// ASCII capital onto its small letter and no other byte onto a letter, so one
// masked comparison of eight bytes matches the tag exactly, without the locale.
bool isInformationLine(std::string_view line)
{
    static_assert(informationTag.size() == sizeof(std::uint64_t));
    if (line.size() < informationTag.size()) {
        return false;
    }
    constexpr auto smallTag = std::bit_cast<std::uint64_t>(std::array<char, 8>{'#', 'e', 'x', 't', 'i', 'n', 'f', ':'});
    constexpr auto letterBits = std::bit_cast<std::uint64_t>(std::array<char, 8>{0, 32, 32, 32, 32, 32, 32, 0});
    std::uint64_t head = 0;
    std::memcpy(&head, line.data(), sizeof head);
    return (head | letterBits) == smallTag;
}

// Attribute values such as tvg-name="News, 24h" may hold commas that do not
// end the attributes.
std::size_t titleSeparator(std::string_view line)
{
    bool quoted = false;
    for (std::size_t i = informationTag.size(); i < line.size(); ++i) {
        if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == ',' && !quoted) {
            return i;
        }
    }
    // Only an unbalanced quote hides every comma; the first one splits then.
    return line.find(',', informationTag.size());
}

}  // namespace

std::optional<std::string_view> trackTitle(std::string_view line)
{
    if (!isInformationLine(line)) {
        return std::nullopt;
    }
    const std::size_t separator = titleSeparator(line);
    if (separator == std::string_view::npos) {
        return std::nullopt;
    }
    return line.substr(separator + 1);
}

}  // namespace playlist2html
