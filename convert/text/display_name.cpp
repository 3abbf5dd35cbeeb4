#include "text/display_name.h"

#include "scan/byte_scan.h"
#include "text/ascii_text.h"

namespace playlist2html {
namespace {

// Each %XX becomes its byte, but a line end stays written as it is: an
// entry is one line.
void percentDecode(std::string_view text, std::string& decoded)
{
    decoded.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int high = text[i] == '%' && i + 2 < text.size() ? digitValue(text[i + 1], 16) : -1;
        const int low = high >= 0 ? digitValue(text[i + 2], 16) : -1;
        const int byte = high * 16 + low;
        if (low >= 0 && !isLineEnd(static_cast<char>(byte))) {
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
