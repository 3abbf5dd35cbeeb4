#include "track_title.h"

namespace playlist2html {
namespace {

constexpr std::string_view informationTag = "#EXTINF:";

char asciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Players accept the tag in any letter case; the comparison must not depend
// on the locale, so only ASCII letters are folded.
bool isInformationLine(std::string_view line)
{
    if (line.size() < informationTag.size()) {
        return false;
    }
    for (std::size_t i = 0; i < informationTag.size(); ++i) {
        if (asciiUpper(line[i]) != informationTag[i]) {
            return false;
        }
    }
    return true;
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
