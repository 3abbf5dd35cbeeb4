#include "text/display_name.h"

#include "scan/byte_scan.h"
#include "text/ascii_text.h"

namespace playlist2html {
namespace {

// Each %XX becomes its byte, where the text stands, but a line end stays
// written as it is: an entry is one line. Returns the text's size now.
std::size_t percentDecode(char* text, std::size_t size)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const int high = text[i] == '%' && i + 2 < size ? digitValue(text[i + 1], 16) : -1;
        const int low = high >= 0 ? digitValue(text[i + 2], 16) : -1;
        const int byte = high * 16 + low;
        if (low >= 0 && !isLineEnd(static_cast<char>(byte))) {
            text[kept++] = static_cast<char>(byte);
            i += 2;
        } else {
            text[kept++] = text[i];
        }
    }
    return kept;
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

// What a line that is no file: URI shows.
std::string_view nameOfLocation(std::string_view line)
{
    if (line.find("://") != std::string_view::npos) {
        return line;
    }
    return fileName(line);
}

bool isFileUri(std::string_view line)
{
    return startsWithIgnoringCase(line, "file:");
}

}  // namespace

std::string_view displayName(std::span<char> text)
{
    const std::string_view line = withoutBlanksAround(std::string_view(text.data(), text.size()));
    if (!isFileUri(line)) {
        return nameOfLocation(line);
    }
    char* const uri = text.data() + (line.data() - text.data());
    return fileName(std::string_view(uri, percentDecode(uri, line.size())));
}

std::string_view displayName(std::string_view trackLine, std::string& scratch)
{
    const std::string_view line = withoutBlanksAround(trackLine);
    if (!isFileUri(line)) {
        return nameOfLocation(line);
    }
    scratch.assign(line);
    return displayName(std::span<char>(scratch));
}

}  // namespace playlist2html
