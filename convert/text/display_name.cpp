#include "text/display_name.h"

#include "scan/byte_scan.h"
#include "text/ascii_text.h"

#include <cstring>

namespace playlist2html {

// Most texts hold no '%', or a few: the runs between them move whole, to
// where the bytes decoded before them end.
std::size_t percentDecode(char* text, std::size_t size, PlusSign plus)
{
    const std::string_view read(text, size);  // the bytes from `copied` on are still as written
    const std::string_view marks = plus == PlusSign::space ? "%+" : "%";
    std::size_t kept = 0;
    std::size_t copied = 0;
    const auto keep = [&](std::size_t to, char byte) {
        std::memmove(text + kept, text + copied, to - copied);
        kept += to - copied;
        text[kept++] = byte;
    };
    for (std::size_t at = read.find_first_of(marks); at != std::string_view::npos; at = read.find_first_of(marks, at + 1)) {
        if (text[at] == '+') {
            keep(at, ' ');
            copied = at + 1;
            continue;
        }
        if (at + 2 >= size) {
            continue;
        }
        const int high = digitValue(text[at + 1], 16);
        const int low = digitValue(text[at + 2], 16);
        const int byte = high * 16 + low;
        if (high >= 0 && low >= 0 && !isLineEnd(static_cast<char>(byte))) {
            keep(at, static_cast<char>(byte));
            at += 2;
            copied = at + 1;
        }
    }
    std::memmove(text + kept, text + copied, size - copied);
    return kept + size - copied;
}

void percentDecode(std::string_view text, std::string& decoded, PlusSign plus)
{
    decoded.assign(text);
    decoded.resize(percentDecode(decoded.data(), decoded.size(), plus));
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
