#pragma once

#include "readers/xml_reader.h"
#include "text/ascii_text.h"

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

// Makes a text as an entry shows it: without the white space at its ends,
// and each line end inside it one space.
void clean(std::string& text);

// The value of the attribute `name` (after its prefix) of the tag just read,
// or null where it has none.
inline const std::string* attributeNamed(const XmlReader& xml, std::string_view name, bool anyCase = false)
{
    for (const XmlReader::Attribute& attribute : xml.attributes()) {
        if (namesAre(localName(attribute.name), name, anyCase)) {
            return &attribute.value;
        }
    }
    return nullptr;
}

// The same, cleaned as an entry's part: empty where there is none.
inline std::string cleanAttribute(const XmlReader& xml, std::string_view name)
{
    const std::string* const value = attributeNamed(xml, name);
    std::string text = value != nullptr ? *value : std::string();
    clean(text);
    return text;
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
