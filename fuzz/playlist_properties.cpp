// Feeds arbitrary bytes to the conversion and checks what must hold for every
// input. The first byte gives the length of the title, which follows it; the
// rest is the playlist.

#include "convert_playlist.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_view_literals;

constexpr std::string_view head = "<HTML><TITLE> ";
constexpr std::string_view bodyStart = "</TITLE><BODY>";
constexpr std::string_view lineBreak = "<br>";
constexpr std::string_view tail = "</BODY></HTML>";

[[noreturn]] void broken(const char* property)
{
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

void require(bool holds, const char* property)
{
    if (!holds) {
        broken(property);
    }
}

std::string escaped(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Undoes the four escapes; anything else that looks like markup breaks the page.
std::string unescaped(std::string_view entry)
{
    constexpr std::pair<std::string_view, char> entities[] = {
        {"&amp;"sv, '&'}, {"&lt;"sv, '<'}, {"&gt;"sv, '>'}, {"&quot;"sv, '"'}};
    std::string out;
    for (std::size_t i = 0; i < entry.size();) {
        const char c = entry[i];
        require(c != '<' && c != '>' && c != '"', "no raw markup between <br>s");
        if (c != '&') {
            out += c;
            ++i;
            continue;
        }
        bool known = false;
        for (const auto& [entity, plain] : entities) {
            if (entry.substr(i).starts_with(entity)) {
                out += plain;
                i += entity.size();
                known = true;
                break;
            }
        }
        require(known, "every & begins one of the four escapes");
    }
    return out;
}

std::vector<std::string_view> split(std::string_view text, std::string_view separator)
{
    std::vector<std::string_view> pieces;
    for (std::size_t at; (at = text.find(separator)) != std::string_view::npos;) {
        pieces.push_back(text.substr(0, at));
        text.remove_prefix(at + separator.size());
    }
    require(text.empty(), "every entry is followed by its separator");
    return pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t titleLength = input.empty() ? 0 : data[0] % 32;
    const std::string_view rest = input.substr(std::min<std::size_t>(size, 1));
    const std::string_view title = rest.substr(0, titleLength);
    const std::string_view playlistBytes = rest.substr(title.size());

    std::istringstream playlist{std::string(playlistBytes)};
    std::ostringstream page;
    std::ostringstream echo;
    playlist2html::convertStream(playlist, title, page, echo);

    const std::string pageText = page.str();
    const std::string fixedHead = std::string(head) + escaped(title) + std::string(bodyStart);
    require(pageText.starts_with(fixedHead), "the page begins with the head and the escaped title");
    require(pageText.ends_with(tail), "the page ends with the tail");
    require(pageText.size() >= fixedHead.size() + tail.size(), "head and tail do not overlap");
    const std::string_view body =
        std::string_view(pageText).substr(fixedHead.size(), pageText.size() - fixedHead.size() - tail.size());

    const std::vector<std::string_view> entries = split(body, lineBreak);
    const std::string echoText = echo.str();
    const std::vector<std::string_view> echoLines = split(echoText, "\n");
    require(entries.size() == echoLines.size(), "one <br> per echo line");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        require(unescaped(entries[i]) == echoLines[i], "each entry unescaped equals its echo line");
        require(echoLines[i].find_first_of("\r\n") == std::string_view::npos, "no entry holds CR or LF");
    }
    return 0;
}
