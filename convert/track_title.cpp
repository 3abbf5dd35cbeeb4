#include "track_title.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace playlist2html {
namespace {

constexpr std::string_view informationTag = "#EXTINF:";

}  // namespace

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

namespace {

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
    // When every comma is quoted, the first one splits.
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

bool isTrackLine(std::string_view line)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    return !line.starts_with('#') && !std::ranges::all_of(line, isBlank);
}

std::string_view displayName(std::string_view trackLine)
{
    if (trackLine.find("://") != std::string_view::npos) {
        return trackLine;
    }
    const std::size_t lastSeparator = trackLine.find_last_of("/\\");
    const std::string_view name =
        lastSeparator == std::string_view::npos ? trackLine : trackLine.substr(lastSeparator + 1);
    if (name.empty()) {
        return trackLine;
    }
    const std::size_t extension = name.rfind('.');
    if (extension == std::string_view::npos || extension == 0) {
        return name;
    }
    return name.substr(0, extension);
}

}  // namespace playlist2html
