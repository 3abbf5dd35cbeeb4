#pragma once

#include "readers/xml_reader.h"
#include "text/ascii_text.h"

#include <span>
#include <string>
#include <string_view>

namespace playlist2html {

// Whether `name` is `wanted`, which the rules leave empty when there is none.
// Most names a playlist reader meets are not the one it asks for, and most
// of those differ in size, so that is told first.
inline bool namesAre(std::string_view name, std::string_view wanted, bool anyCase)
{
    return name.size() == wanted.size() && !wanted.empty() && sameName(name, wanted, anyCase);
}

// Makes a text as an entry shows it, where it stands: without the white
// space at its ends, and each line end inside it one space (the byte a CR LF
// leaves over becomes a space at the end). Returns what is left of it, which
// cleaned again is the same.
std::string_view clean(std::span<char> text);

// The same for a text of its own, which keeps only what is left.
void clean(std::string& text);

// A part of an entry: a title or a name, once found. Its text is cleaned
// when first looked at: most tracks have a title, so their name never is.
struct XmlPart {
    std::string text;
    bool found = false;
    bool cleaned = false;

    // The text is read into `text` until its element ends.
    void startReading() { text.clear(); }
    void take()
    {
        found = true;
        cleaned = false;
    }
    void take(std::string_view value)
    {
        text.assign(value);
        take();
    }
    bool hasText()
    {
        if (found && !cleaned) {
            clean(text);
            cleaned = true;
        }
        return found && !isBlank(text);
    }
};

}  // namespace playlist2html
