#include "formats/xml_entry_part.h"

#include "scan/byte_scan.h"
#include "text/ascii_text.h"

#include <algorithm>

namespace playlist2html {
namespace {

// Drops the white space at both ends of `text`.
void trimWhiteSpace(std::string& text)
{
    const auto first = static_cast<std::size_t>(std::find_if_not(text.begin(), text.end(), isWhiteSpace) - text.begin());
    std::size_t end = text.size();
    while (end > first && isWhiteSpace(text[end - 1])) {
        --end;
    }
    text.resize(end);
    text.erase(0, first);
}

}  // namespace

// Most texts have neither white space at their ends nor a line end.
void clean(std::string& text)
{
    if (!text.empty() && (isWhiteSpace(text.front()) || isWhiteSpace(text.back()))) {
        trimWhiteSpace(text);
    }
    // The scan finds Ctrl-Z too, which never stands in a text: it ended the data.
    if (findLineEndOrCtrlZ(text.data(), text.data() + text.size()) != text.data() + text.size()) {
        joinLines(text);
    }
}

}  // namespace playlist2html
