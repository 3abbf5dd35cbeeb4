#include "formats/xml_entry_part.h"

#include "scan/byte_scan.h"
#include "text/ascii_text.h"

#include <algorithm>

namespace playlist2html {
// Most texts have neither white space at their ends nor a line end.
std::string_view clean(std::span<char> text)
{
    char* const begin = text.data();
    char* end = begin + text.size();
    // The scan finds Ctrl-Z too, which never stands in a text: it ended the data.
    if (findLineEndOrCtrlZ(begin, end) != end) {
        const char* const stop = end;
        end = joinLines(begin, stop);
        std::fill(end, begin + text.size(), ' ');
    }
    const char* const first = std::find_if_not(static_cast<const char*>(begin), static_cast<const char*>(end), isWhiteSpace);
    while (end != first && isWhiteSpace(end[-1])) {
        --end;
    }
    return {first, static_cast<std::size_t>(end - first)};
}

void clean(std::string& text)
{
    const std::string_view cleaned = clean(std::span<char>(text));
    const auto first = static_cast<std::size_t>(cleaned.data() - text.data());
    text.resize(first + cleaned.size());
    text.erase(0, first);
}

}  // namespace playlist2html
