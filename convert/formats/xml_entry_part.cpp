#include "formats/xml_entry_part.h"

#include "scan/byte_scan.h"
#include "text/ascii_text.h"

#include <algorithm>

namespace playlist2html {
namespace {

std::string_view withoutWhiteSpaceAround(std::string_view text)
{
    const auto first = static_cast<std::size_t>(std::find_if_not(text.begin(), text.end(), isWhiteSpace) - text.begin());
    std::size_t end = text.size();
    while (end > first && isWhiteSpace(text[end - 1])) {
        --end;
    }
    return text.substr(first, end - first);
}

// The scan finds Ctrl-Z too, which never stands in a text: it ended the data.
bool holdsLineEnd(std::string_view text)
{
    return findLineEndOrCtrlZ(text.data(), text.data() + text.size()) != text.data() + text.size();
}

}  // namespace

std::string_view cleaned(std::string_view text, std::string& scratch)
{
    text = withoutWhiteSpaceAround(text);
    if (!holdsLineEnd(text)) {
        return text;
    }
    scratch.assign(text);
    joinLines(scratch);
    return scratch;
}

// Most texts have neither white space at their ends nor a line end.
void clean(std::string& text)
{
    const std::string_view kept = withoutWhiteSpaceAround(text);
    if (kept.size() != text.size()) {
        const auto first = static_cast<std::size_t>(kept.data() - text.data());
        text.resize(first + kept.size());
        text.erase(0, first);
    }
    if (holdsLineEnd(text)) {
        joinLines(text);
    }
}

}  // namespace playlist2html
