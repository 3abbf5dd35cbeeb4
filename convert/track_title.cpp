#include "track_title.h"

#include "ascii_text.h"
#include "byte_scan.h"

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

// Each %XX becomes its byte, but a line end stays written as it is: an
// entry is one line.
void percentDecode(std::string_view text, std::string& decoded)
{
    decoded.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int high = text[i] == '%' && i + 2 < text.size() ? digitValue(text[i + 1], 16) : -1;
        const int low = high >= 0 ? digitValue(text[i + 2], 16) : -1;
        const int byte = high * 16 + low;
        if (low >= 0 && byte != '\r' && byte != '\n') {
            decoded += static_cast<char>(byte);
            i += 2;
        } else {
            decoded += text[i];
        }
    }
}

// A path's file name without its extension, or the path as it stands when
// it ends in a separator.
std::string_view fileName(std::string_view path)
{
    const char* const end = path.data() + path.size();
    const std::string_view name(findFileName(path.data(), end), end);
    if (name.empty()) {
        return path;
    }
    const std::size_t extension = name.rfind('.');
    if (extension == std::string_view::npos || extension == 0) {
        return name;
    }
    return name.substr(0, extension);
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

std::string_view displayName(std::string_view trackLine, std::string& scratch)
{
    const std::string_view line = withoutBlanksAround(trackLine);
    if (startsWithIgnoringCase(line, "file:")) {
        percentDecode(line, scratch);
        return fileName(scratch);
    }
    if (line.find("://") != std::string_view::npos) {
        return line;
    }
    return fileName(line);
}

}  // namespace playlist2html
