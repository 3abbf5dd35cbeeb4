#pragma once

#include "readers/xml_reader.h"
#include "text/ascii_text.h"

#include <optional>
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

// A text as an entry shows it: without the white space at its ends, and
// each line end inside it one space. A view of `text` itself where it holds
// no line end, as most do, and else of `scratch`, where its lines are joined.
std::string_view cleaned(std::string_view text, std::string& scratch);

// The same for a text of its own, which keeps only that.
void clean(std::string& text);

// Whether the qualified name `name` has the local part `wanted` (which has
// no colon), told from its end: the reader holds names to XML's rules, so a
// colon before those bytes is the one that ends the prefix.
inline bool localNameIs(std::string_view name, std::string_view wanted, bool anyCase)
{
    if (name.size() < wanted.size() || wanted.empty()) {
        return false;
    }
    const std::size_t prefix = name.size() - wanted.size();
    return (prefix == 0 || name[prefix - 1] == ':') && sameName(name.substr(prefix), wanted, anyCase);
}

// The value of the attribute `name` (after its prefix) of the tag just read,
// or nothing where it has none. Valid until the reader reads on. A DJ
// program's track has dozens of attributes, each looked at for each name.
inline std::optional<std::string_view> attributeNamed(const XmlReader& xml, std::string_view name, bool anyCase = false)
{
    for (const XmlReader::Attribute& attribute : xml.attributes()) {
        if (localNameIs(xml.name(attribute), name, anyCase)) {
            return xml.value(attribute);
        }
    }
    return std::nullopt;
}

// The same, cleaned as an entry's part, into `text`: empty where there is
// none. `text` keeps its room from one tag to the next.
inline void takeCleanAttribute(const XmlReader& xml, std::string_view name, std::string& text)
{
    text.assign(attributeNamed(xml, name).value_or(std::string_view()));
    clean(text);
}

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
