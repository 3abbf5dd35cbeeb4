#include "xml_text.h"

#include "byte_scan.h"

#include <algorithm>

namespace playlist2html {
namespace {

// Drops the white space at both ends of `text`.
void trimXmlSpace(std::string& text)
{
    const auto first = static_cast<std::size_t>(std::find_if_not(text.begin(), text.end(), isXmlSpace) - text.begin());
    std::size_t end = text.size();
    while (end > first && isXmlSpace(text[end - 1])) {
        --end;
    }
    text.resize(end);
    text.erase(0, first);
}

// Makes each line end in `text` one space.
void joinLines(std::string& text)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            text[kept++] = ' ';
            i += c == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        } else {
            text[kept++] = c;
        }
    }
    text.resize(kept);
}

}  // namespace

// Most texts have neither white space at their ends nor a line end.
void clean(std::string& text)
{
    if (!text.empty() && (isXmlSpace(text.front()) || isXmlSpace(text.back()))) {
        trimXmlSpace(text);
    }
    // A Ctrl-Z found here is only a byte of the text, kept as it is.
    if (findLineEndOrCtrlZ(text.data(), text.data() + text.size()) != text.data() + text.size()) {
        joinLines(text);
    }
}

}  // namespace playlist2html
