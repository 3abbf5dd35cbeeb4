#include "text/display_name.h"

#include "scan/byte_scan.h"
#include "text/ascii_text.h"

namespace playlist2html {

// Most texts hold no '%', or a few: the runs between them are copied whole.
void percentDecode(std::string_view text, std::string& decoded, PlusSign plus)
{
    decoded.clear();
    const std::string_view marks = plus == PlusSign::space ? "%+" : "%";
    std::size_t copied = 0;
    for (std::size_t at = text.find_first_of(marks); at != std::string_view::npos;
         at = text.find_first_of(marks, at + 1)) {
        if (text[at] == '+') {
            decoded.append(text.substr(copied, at - copied)).push_back(' ');
            copied = at + 1;
            continue;
        }
        if (at + 2 >= text.size()) {
            continue;
        }
        const int high = digitValue(text[at + 1], 16);
        const int low = digitValue(text[at + 2], 16);
        const int byte = high * 16 + low;
        if (high >= 0 && low >= 0 && !isLineEnd(static_cast<char>(byte))) {
            decoded.append(text.substr(copied, at - copied)).push_back(static_cast<char>(byte));
            at += 2;
            copied = at + 1;
        }
    }
    decoded.append(text.substr(copied));
}

namespace {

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
