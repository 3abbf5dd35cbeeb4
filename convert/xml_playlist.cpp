#include "xml_playlist.h"

#include "ascii_text.h"
#include "byte_scan.h"
#include "convert_playlist.h"
#include "track_title.h"

#include <algorithm>
#include <optional>
#include <string>

namespace playlist2html {
namespace {

// Whether `name` is `wanted`, which the rules leave empty when there is none.
// Most names a playlist reader meets are not the one it asks for, and most
// of those differ in size, so that is told first.
inline bool namesAre(std::string_view name, std::string_view wanted, bool anyCase)
{
    return name.size() == wanted.size() && !wanted.empty() && sameName(name, wanted, anyCase);
}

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

// Makes a text as an entry shows it: without the white space at its ends,
// and each line end inside it one space. Most texts have neither.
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

// A part of an entry: a title or a name, once found. Its text is cleaned
// when first looked at: most tracks have a title, so their name never is.
struct Part {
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

// Takes the attribute `name` of the tag just read into `part`, when it has one.
void takeAttribute(const XmlReader& xml, std::string_view name, bool anyCase, Part& part)
{
    if (name.empty()) {
        return;  // the rules name no such attribute
    }
    for (const XmlReader::Attribute& attribute : xml.attributes()) {
        if (namesAre(localName(attribute.name), name, anyCase)) {
            part.take(attribute.value);
            return;
        }
    }
}

const XmlEntryRules* rulesForRoot(std::string_view root)
{
    if (root == "playlist") {
        return &xspfRules;
    }
    if (root == "smil") {
        return &wplRules;
    }
    if (equalsIgnoringCase(root, "asx")) {
        return &asxRules;
    }
    return nullptr;
}

// What one entry element holds while it is read.
struct EntryParts {
    Part title;
    Part name;

    void clear()
    {
        title.found = false;
        name.found = false;
    }

    void write(PageWriter& page, const XmlEntryRules& rules, std::string& scratch)
    {
        if (rules.needsName && !name.hasText()) {
            return;
        }
        if (title.hasText()) {
            page.write(title.text);
        } else if (name.hasText()) {
            page.write(displayName(name.text, scratch));
        }
    }
};

}  // namespace

XmlPlaylist::XmlPlaylist(ByteSource& text, const LegacyDecoder& legacy) : xml_(text, legacy)
{
    if (xml_.next() != XmlReader::Event::startTag || !(rules_ = rulesForRoot(xml_.localName()))) {
        throw FailureCode::cannotRead;
    }
    if (rules_->anyCase) {
        xml_.matchEndTagsInAnyCase();
    }
}

void XmlPlaylist::readInto(PageWriter& page)
{
    const XmlEntryRules& rules = *rules_;
    EntryParts parts;
    std::size_t entryDepth = 0;  // 0: outside any entry
    Part* capture = nullptr;     // the part whose element's text is being read
    std::size_t captureDepth = 0;
    std::string scratch;
    xml_.wantTexts(false);
    while (!page.pageFailed()) {
        switch (xml_.next()) {
        case XmlReader::Event::end:
            return;
        case XmlReader::Event::startTag: {
            const std::string_view name = xml_.localName();
            if (entryDepth == 0) {
                const bool isEntry = namesAre(name, rules.entry, rules.anyCase) &&
                                     (rules.entryParent.empty() ||
                                      namesAre(xml_.parentLocalName(), rules.entryParent, rules.anyCase));
                if (!isEntry) {
                    break;
                }
                parts.clear();
                takeAttribute(xml_, rules.titleAttribute, rules.anyCase, parts.title);
                if (rules.nameElement.empty()) {
                    takeAttribute(xml_, rules.nameAttribute, rules.anyCase, parts.name);
                    parts.write(page, rules, scratch);  // at its start tag: it has no parts inside
                } else {
                    entryDepth = xml_.depth();
                }
            } else if (xml_.depth() == entryDepth + 1 && capture == nullptr) {
                if (!parts.title.found && namesAre(name, rules.titleElement, rules.anyCase)) {
                    capture = &parts.title;
                } else if (!parts.name.found && namesAre(name, rules.nameElement, rules.anyCase)) {
                    if (rules.nameAttribute.empty()) {
                        capture = &parts.name;
                    } else {
                        takeAttribute(xml_, rules.nameAttribute, rules.anyCase, parts.name);
                    }
                }
                if (capture != nullptr) {
                    capture->startReading();
                    captureDepth = xml_.depth();
                    xml_.wantTexts(true);
                }
            }
            break;
        }
        case XmlReader::Event::text:
            if (capture != nullptr && xml_.depth() == captureDepth) {
                capture->text += xml_.text();
            }
            break;
        case XmlReader::Event::endTag:
            if (capture != nullptr && xml_.depth() == captureDepth - 1) {
                capture->take();
                capture = nullptr;
                xml_.wantTexts(false);
            }
            if (entryDepth != 0 && xml_.depth() == entryDepth - 1) {
                parts.write(page, rules, scratch);
                entryDepth = 0;
            }
            break;
        }
    }
}

}  // namespace playlist2html
