#include "formats/xml_playlist.h"

#include "failure.h"
#include "formats/itunes_library.h"
#include "formats/playlist_choice.h"
#include "formats/rekordbox_library.h"
#include "formats/rhythmbox_playlists.h"
#include "formats/traktor_library.h"
#include "formats/xml_entry_part.h"
#include "page/page_writer.h"
#include "readers/xml_name.h"
#include "text/ascii_text.h"
#include "text/display_name.h"

#include <algorithm>
#include <string>

namespace playlist2html {
namespace {

// Takes the attribute `name` of the tag just read into `part`, when it has
// one (the rules leave `name` empty where they name none).
void takeAttribute(const XmlReader& xml, std::string_view name, bool anyCase, XmlPart& part)
{
    if (const std::optional<std::string_view> value = attributeNamed(xml, name, anyCase)) {
        part.take(*value);
    }
}

bool namesOneOf(std::string_view name, std::span<const std::string_view> wanted, bool anyCase)
{
    return std::ranges::any_of(wanted, [&](std::string_view one) { return namesAre(name, one, anyCase); });
}

// How a root's document is read: by the rules of a playlist, or by the
// reader of a library.
struct XmlFormat {
    const XmlEntryRules* rules = nullptr;
    LibraryReader library = nullptr;
};

XmlFormat formatOfRoot(std::string_view root, bool trackTableAhead)
{
    if (root == "playlist") {
        return {.rules = &xspfRules};
    }
    if (root == "smil") {
        return {.rules = &smilRules};
    }
    if (equalsIgnoringCase(root, "asx")) {
        return {.rules = &asxRules};
    }
    if (root == "WinampXML") {
        return {.rules = &b4sRules};
    }
    if (root == "plist" && trackTableAhead) {
        return {.library = readItunesLibrary};
    }
    if (root == "rhythmdb-playlists") {
        return {.library = readRhythmboxPlaylists};
    }
    if (root == "NML") {
        return {.library = readTraktorLibrary};
    }
    if (root == "DJ_PLAYLISTS") {
        return {.library = readRekordboxLibrary};
    }
    Failure failure{FailureCode::cannotRead};
    failure.cause = root == "plist" ? "no playlist: a <plist> that names no <key>Tracks</key> in its first 4,096 bytes"
                                    : "no playlist: the root element is <" + shownName(root) + ">";
    throw failure;
}

// What one entry element holds while it is read.
struct EntryParts {
    XmlPart title;
    XmlPart name;

    void clear()
    {
        title.found = false;
        name.found = false;
    }

    void write(PageWriter& page)
    {
        if (title.hasText()) {
            page.write(title.text);
        } else if (name.hasText()) {
            page.write(displayName(std::span<char>(name.text)));
        }
    }
};

// A media element, whole in its attributes: its source, and the first of its
// titles that is not blank. They are read where they stand in the tag, or
// where the reader decoded them, and copied only to join their lines.
void writeMedia(const XmlReader& xml, const XmlEntryRules& rules, PageWriter& page)
{
    std::string sourceLines;
    const std::string_view source =
        cleaned(attributeNamed(xml, rules.mediaSource, rules.anyCase).value_or(std::string_view()), sourceLines);
    if (source.empty()) {
        return;
    }
    std::string titleLines;
    for (const std::string_view titleAttribute : rules.mediaTitles) {
        const std::string_view title =
            cleaned(attributeNamed(xml, titleAttribute, rules.anyCase).value_or(std::string_view()), titleLines);
        if (!title.empty()) {
            page.write(title);
            return;
        }
    }
    page.write(displayName(source, titleLines));
}

// Where an element that media elements count in, or of which only the first
// counts, stands open: the outermost one, at its depth; 0 when none is.
struct OpenRegion {
    std::size_t depth = 0;
    bool taken = false;  // a media element inside it counted

    void enter(std::size_t at)
    {
        if (depth == 0) {
            depth = at;
            taken = false;
        }
    }
    // After an end tag, when `depthNow` elements are open.
    void leaveAt(std::size_t depthNow)
    {
        if (depthNow + 1 == depth) {
            depth = 0;
            taken = false;
        }
    }
    bool isOpen() const { return depth != 0; }
};

}  // namespace

XmlPlaylist::XmlPlaylist(ByteSource& text, const LegacyDecoder& legacy, const DeclaredEncodings* declared,
                         bool trackTableAhead)
    : xml_(text, legacy, declared)
{
    // Before the root only a failure ends the reads.
    if (xml_.next() != XmlReader::Event::startTag) {
        throw xml_.failure();
    }
    const XmlFormat format = formatOfRoot(xml_.localName(), trackTableAhead);
    rules_ = format.rules;
    library_ = format.library;
    if (rules_ && rules_->anyCase) {
        xml_.matchEndTagsInAnyCase();
    }
}

void XmlPlaylist::readInto(PageWriter& page, PlaylistChoice& choice)
{
    if (rules_) {
        readEntries(page);
        return;
    }
    library_(xml_, page, choice);
    // Only a document read to its end tells that no playlist has the name.
    if (!xml_.failed() && !page.pageFailed()) {
        choice.finish();
    }
}

void XmlPlaylist::readEntries(PageWriter& page)
{
    const XmlEntryRules& rules = *rules_;
    EntryParts parts;
    std::size_t entryDepth = 0;  // 0: outside any entry
    XmlPart* capture = nullptr;  // the part whose element's text is being read
    std::size_t captureDepth = 0;
    OpenRegion within;
    OpenRegion alternatives;
    xml_.wantTexts(false);
    while (!page.pageFailed()) {
        switch (xml_.next()) {
        case XmlReader::Event::end:
            return;
        case XmlReader::Event::startTag: {
            const std::string_view name = xml_.localName();
            if (entryDepth == 0) {
                if (namesAre(name, rules.mediaWithin, rules.anyCase)) {
                    within.enter(xml_.depth());
                } else if (namesAre(name, rules.alternatives, rules.anyCase)) {
                    alternatives.enter(xml_.depth());
                }
                if (namesAre(name, rules.entry, rules.anyCase) &&
                    (rules.entryParent.empty() || namesAre(xml_.parentLocalName(), rules.entryParent, rules.anyCase))) {
                    parts.clear();
                    if (rules.nameElement.empty()) {
                        takeAttribute(xml_, rules.nameAttribute, rules.anyCase, parts.name);
                    }
                    entryDepth = xml_.depth();
                } else if (namesOneOf(name, rules.mediaElements, rules.anyCase) &&
                           (rules.mediaWithin.empty() || within.isOpen()) && !alternatives.taken) {
                    alternatives.taken = alternatives.isOpen();
                    writeMedia(xml_, rules, page);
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
                xml_.moveTextTo(capture->text);
            }
            break;
        case XmlReader::Event::endTag:
            if (capture != nullptr && xml_.depth() == captureDepth - 1) {
                capture->take();
                capture = nullptr;
                xml_.wantTexts(false);
            }
            if (entryDepth != 0 && xml_.depth() == entryDepth - 1) {
                parts.write(page);
                entryDepth = 0;
            }
            within.leaveAt(xml_.depth());
            alternatives.leaveAt(xml_.depth());
            break;
        }
    }
}

}  // namespace playlist2html
