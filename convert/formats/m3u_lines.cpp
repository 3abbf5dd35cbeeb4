#include "formats/m3u_lines.h"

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

}  // namespace playlist2html
