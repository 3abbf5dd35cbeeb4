#include "formats/m3u_lines.h"

#include "formats/artist_title.h"
#include "scan/byte_scan.h"
#include "text/ascii_text.h"

#include <algorithm>

namespace playlist2html {
namespace {

// Attribute values such as tvg-name="News, 24h" may hold commas that do not
// end the attributes. When no comma stands outside quotes, a quote left open
// (an odd number of them) means the quotes are not attribute values, and the
// first comma splits; otherwise the line has no title.
std::size_t titleSeparator(std::string_view attributes)
{
    bool quoted = false;
    std::size_t firstComma = std::string_view::npos;
    const char* const end = attributes.data() + attributes.size();
    for (const char* found = attributes.data(); (found = findCommaOrQuote(found, end)) != end; ++found) {
        const auto at = static_cast<std::size_t>(found - attributes.data());
        if (*found == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            return at;
        } else {
            firstComma = std::min(firstComma, at);
        }
    }
    return quoted ? firstComma : std::string_view::npos;
}

// The text between `opening` and the first `closing` after it, where both
// are there.
std::string_view elementText(std::string_view line, std::string_view opening, std::string_view closing)
{
    const std::size_t start = line.find(opening);
    if (start == std::string_view::npos) {
        return {};
    }
    const std::size_t textStart = start + opening.size();
    const std::size_t end = line.find(closing, textStart);
    return end == std::string_view::npos ? std::string_view() : line.substr(textStart, end - textStart);
}

}  // namespace

LineKind kindOfIndented(std::string_view line)
{
    line = withoutLeadingBlanks(line);
    if (line.empty()) {
        return LineKind::other;
    }
    return kindOf(line);
}

std::optional<std::string_view> titleOfUncommonLine(std::string_view line)
{
    const std::string_view attributes = withoutLeadingBlanks(line).substr(informationTag.size());
    const std::size_t separator = titleSeparator(attributes);
    if (separator == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view title = attributes.substr(separator + 1);
    if (isBlank(title)) {
        return std::nullopt;
    }
    return title;
}

bool virtualDjTitle(std::string_view line, std::string& title)
{
    return composeArtistTitle(title, elementText(line, "<artist>", "</artist>"),
                              elementText(line, "<title>", "</title>"));
}

}  // namespace playlist2html
