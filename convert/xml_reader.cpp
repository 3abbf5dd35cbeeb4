#include "xml_reader.h"

#include "ascii_text.h"
#include "byte_scan.h"
#include "legacy_decoder.h"
#include "utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace playlist2html {
namespace {

constexpr std::size_t blockSize = 64 * 1024;

// Bytes that end a name. Names are not checked further: bytes outside ASCII
// pass, as everywhere else. A colon is told apart, as it ends a prefix.
enum class NameByte : unsigned char { inName, colon, ends };

constexpr auto nameBytes = [] {
    std::array<NameByte, 256> bytes{};
    for (const char c : std::string_view(" \t\r\n/>=<\"'&")) {
        bytes[static_cast<unsigned char>(c)] = NameByte::ends;
    }
    bytes[':'] = NameByte::colon;
    return bytes;
}();

constexpr bool endsName(char c)
{
    return nameBytes[static_cast<unsigned char>(c)] == NameByte::ends;
}

constexpr bool startsName(char c)
{
    return !endsName(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.' && c != '!' && c != '?';
}

// The end of the name that starts at `from`, and where its local part starts.
struct NameEnd {
    const char* end;
    const char* local;
};

// Letters, '_' and every byte past ASCII go on a name, so only the bytes
// below 'A' are looked at one by one.
NameEnd scanName(const char* from, const char* to)
{
    const char* local = from;
    while ((from = findByteBelow(from, to, 'A')) != to) {
        const NameByte kind = nameBytes[static_cast<unsigned char>(*from)];
        if (kind == NameByte::ends) {
            break;
        }
        if (kind == NameByte::colon) {
            local = from + 1;
        }
        ++from;
    }
    return {from, local};
}

const char* skipSpaces(const char* from, const char* to)
{
    while (from != to && isXmlSpace(*from)) {
        ++from;
    }
    return from;
}

// What XML allows as a character: no other C0 control, no surrogate, nothing
// past U+10FFFF, and not U+FFFE or U+FFFF.
constexpr bool isXmlCharacter(char32_t c)
{
    if (c < 0x20) {
        return c == '\t' || c == '\n' || c == '\r';
    }
    return (c < 0xD800 || c > 0xDFFF) && c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

// The code points 128 to 159 are control characters that no title means:
// the playlist's writer meant the Windows-1252 character of that byte, as
// HTML readers take it.
constexpr char32_t readAsHtmlDoes(char32_t referenced)
{
    return referenced >= 0x80 && referenced <= 0x9F ? windows1252Character(static_cast<unsigned char>(referenced))
                                                    : referenced;
}

// The longest reference that means anything: &#x and eight digits, or &#
// and ten, and the ';'.
constexpr std::size_t longestReference = 13;

// The reference at the start of `text` (which begins with '&'): how many
// bytes it takes, and what it stands for. A '&' that begins none stands for
// itself.
struct Reference {
    std::size_t length;
    char32_t character;
};

Reference referenceAt(std::string_view text)
{
    constexpr std::pair<std::string_view, char> entities[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}};
    for (const auto& [entity, plain] : entities) {
        if (text.starts_with(entity)) {
            return Reference{entity.size(), static_cast<char32_t>(plain)};
        }
    }
    const bool hex = text.starts_with("&#x");
    if (!hex && !text.starts_with("&#")) {
        return Reference{1, '&'};
    }
    std::size_t at = hex ? 3 : 2;
    const std::size_t digitsFrom = at;
    char32_t value = 0;
    bool tooLarge = false;
    for (; at < text.size() && at <= longestReference; ++at) {
        const int digit = digitValue(text[at], hex ? 16 : 10);
        if (digit < 0) {
            break;
        }
        tooLarge = tooLarge || value > 0x10FFFF;
        value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    }
    if (at == digitsFrom || at >= text.size() || text[at] != ';') {
        return Reference{1, '&'};
    }
    if (tooLarge || !isXmlCharacter(value)) {
        return Reference{at + 1, 0xFFFD};
    }
    return Reference{at + 1, readAsHtmlDoes(value)};
}

}  // namespace

std::string_view localName(std::string_view qualifiedName)
{
    const std::size_t colon = qualifiedName.rfind(':');
    return colon == std::string_view::npos ? qualifiedName : qualifiedName.substr(colon + 1);
}

XmlReader::XmlReader(ByteSource& source, const LegacyDecoder& legacy)
    : source_(source), legacy_(legacy), buffer_(blockSize + readAlignment + slack)
{
}

// Moves the bytes not yet read to the front, placed for a quick read after
// them, makes the buffer larger when they leave no room (a token longer than
// it), and reads more. False when nothing more came.
bool XmlReader::readMore()
{
    if (exhausted_ || failed_) {
        return false;
    }
    const std::size_t held = end_ - at_;
    if (held + readAlignment + slack >= buffer_.capacity()) {
        buffer_.grow(GrowableBuffer::doubled(buffer_.capacity()));
    }
    at_ = buffer_.moveForRead(at_, held, position_);
    end_ = at_ + held;
    const std::size_t wanted = buffer_.capacity() - slack - end_;
    const std::size_t received = source_.read(buffer_.data() + end_, wanted);
    if (source_.failed()) {
        failed_ = true;
        return false;
    }
    end_ += received;
    position_ += received;
    exhausted_ = received < wanted;
    return received > 0;
}

XmlReader::Event XmlReader::fail()
{
    failed_ = true;
    return Event::end;
}

XmlReader::Event XmlReader::textEvent()
{
    decodedText_.clear();
    appendDecoded(decodedText_, text_);
    textView_ = decodedText_;
    return Event::text;
}

XmlReader::Event XmlReader::endOfEmptyElement()
{
    pendingEnd_ = false;
    --depth_;
    lastWasEnd_ = true;
    return Event::endTag;
}

// Reads character data, comments, processing instructions and CDATA until a
// tag, and returns the text before it, or else the tag.
XmlReader::Event XmlReader::markupOrText()
{
    while (true) {
        if (end_ - at_ < window && !exhausted_) {
            readMore();
        }
        if (failed_) {
            return fail();
        }
        if (!textsWanted_ && depth_ != 0) {
            // Most of a playlist's bytes: skipped, not read, and the tag
            // after them read at once when enough is held.
            skipText();
            if (end_ - at_ < window && !exhausted_) {
                continue;
            }
        }
        if (at_ == end_) {
            // The end of the data: a document is whole only after its root.
            if (!rootEnded()) {
                return fail();
            }
            return text_.empty() ? Event::end : textEvent();
        }
        if (buffer_.data()[at_] != '<') {
            if (characterData() == Scan::broken) {
                return fail();
            }
            continue;
        }
        if (depth_ != 0 && end_ - at_ >= window && text_.empty() && plainTag()) {
            return lastWasEnd_ ? Event::endTag : Event::startTag;
        }
        Scan scan = Scan::done;
        const char second = at_ + 1 < end_ ? buffer_.data()[at_ + 1] : '\0';
        if (second == '?') {
            scan = skipPast(at_ + 2, "?>");
        } else if (second == '!') {
            const std::string_view held(buffer_.data() + at_, end_ - at_);
            if (held.starts_with("<!--")) {
                scan = skipPast(at_ + 4, "-->");
            } else if (held.starts_with("<![CDATA[")) {
                scan = cdata();
            } else if (held.starts_with("<!DOCTYPE") && !rootStarted_) {
                scan = documentType();
            } else {
                scan = Scan::broken;
            }
        } else if (!text_.empty()) {
            return textEvent();  // the tag comes next time
        } else {
            scan = second == '/' ? endTag() : startTag();
            if (scan == Scan::done) {
                return lastWasEnd_ ? Event::endTag : Event::startTag;
            }
        }
        if (scan == Scan::broken || (scan == Scan::needMore && !readMore())) {
            return fail();
        }
    }
}

// Character data up to the next '<' or the end of the bytes held, kept as
// its bytes until the text is whole: only then can it be told whether they
// are UTF-8, and a reference cut by the end of the bytes held is whole.
// Outside the root element only white space may stand. (Text in the root
// that is not wanted never comes here: it is skipped.)
XmlReader::Scan XmlReader::characterData()
{
    const char* const from = buffer_.data() + at_;
    const char* const to = buffer_.data() + end_;
    const char* const lessThan = findLessThan(from, to);
    if (depth_ == 0) {
        if (std::find_if_not(from, lessThan, isXmlSpace) != lessThan) {
            return Scan::broken;
        }
    } else {
        text_.append(from, lessThan);
    }
    at_ += static_cast<std::size_t>(lessThan - from);
    return Scan::done;
}

// Appends `raw`, a whole text or attribute value, with its references
// decoded, in UTF-8: its bytes between the references as they are when all
// of its bytes are UTF-8, and else read in the legacy code page.
void XmlReader::appendDecoded(std::string& into, std::string_view raw) const
{
    const bool legacy = !isValidUtf8(raw);
    while (!raw.empty()) {
        const std::size_t ampersand = std::min(raw.find('&'), raw.size());
        if (legacy) {
            legacy_.appendDecoded(into, raw.substr(0, ampersand));
        } else {
            into.append(raw.substr(0, ampersand));
        }
        if (ampersand == raw.size()) {
            return;
        }
        const Reference reference = referenceAt(raw.substr(ampersand));
        appendUtf8(into, reference.character);
        raw.remove_prefix(ampersand + reference.length);
    }
}

XmlReader::Scan XmlReader::skipPast(std::size_t from, std::string_view terminator)
{
    const std::string_view held(buffer_.data() + at_, end_ - at_);
    const std::size_t found = held.find(terminator, from - at_);
    if (found == std::string_view::npos) {
        return Scan::needMore;
    }
    at_ += found + terminator.size();
    return Scan::done;
}

XmlReader::Scan XmlReader::cdata()
{
    if (depth_ == 0) {
        return Scan::broken;
    }
    const std::string_view held(buffer_.data() + at_, end_ - at_);
    constexpr std::string_view opening = "<![CDATA[";
    const std::size_t close = held.find("]]>", opening.size());
    if (close == std::string_view::npos) {
        return Scan::needMore;
    }
    if (textsWanted_) {
        // Its '&'s are text, so they go in as the references that say so.
        for (const char c : held.substr(opening.size(), close - opening.size())) {
            if (c == '&') {
                text_.append("&amp;");
            } else {
                text_ += c;
            }
        }
    }
    at_ += close + 3;
    return Scan::done;
}

// A document type declaration, whose quoted parts may hold '>'. One with an
// internal subset ('[') could declare entities and is refused.
XmlReader::Scan XmlReader::documentType()
{
    char quote = 0;
    for (std::size_t i = at_ + 9; i < end_; ++i) {
        const char c = buffer_.data()[i];
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            return Scan::broken;
        } else if (c == '>') {
            at_ = i + 1;
            return Scan::done;
        }
    }
    return Scan::needMore;
}

// Room for one more open element, whose name ends at `namesEnd`.
void XmlReader::makeRoomToOpen(std::size_t namesEnd)
{
    if (depth_ == open_.size()) {
        open_.emplace_back();
    }
    if (names_.size() < namesEnd + slack) {
        names_.resize(2 * (namesEnd + slack));
    }
}

// A start tag read from the bytes held, or needMore when they end inside it.
XmlReader::Scan XmlReader::startTag()
{
    if (rootEnded()) {
        return Scan::broken;  // a second root
    }
    const char* const to = buffer_.data() + end_;
    const char* const nameFrom = buffer_.data() + at_ + 1;
    if (nameFrom == to) {
        return Scan::needMore;
    }
    if (!startsName(*nameFrom)) {
        return Scan::broken;  // a '<' that begins no tag
    }
    const NameEnd name = scanName(nameFrom, to);
    const char* p = name.end;
    attributeCount_ = 0;
    while (true) {
        const char* const afterName = p;
        p = skipSpaces(p, to);
        if (p == to) {
            return Scan::needMore;
        }
        if (*p == '>' || *p == '/') {
            if (*p == '/' && (p + 1 == to || p[1] != '>')) {
                return p + 1 == to ? Scan::needMore : Scan::broken;
            }
            pendingEnd_ = *p == '/';
            p += pendingEnd_ ? 2 : 1;
            break;
        }
        if (p == afterName || !startsName(*p)) {
            return Scan::broken;  // attributes stand apart, and each has a name
        }
        if (const Scan scan = attribute(p, to); scan != Scan::done) {
            return scan;
        }
    }
    openElement(nameFrom, name.local, name.end);
    at_ = static_cast<std::size_t>(p - buffer_.data());
    return Scan::done;
}

// The attribute at `p`, which starts a name; moves `p` past its value.
XmlReader::Scan XmlReader::attribute(const char*& p, const char* to)
{
    const char* const attributeFrom = p;
    p = scanName(p, to).end;
    const std::string_view attributeName(attributeFrom, static_cast<std::size_t>(p - attributeFrom));
    p = skipSpaces(p, to);
    if (p == to) {
        return Scan::needMore;
    }
    if (*p != '=') {
        return Scan::broken;
    }
    p = skipSpaces(p + 1, to);
    if (p == to) {
        return Scan::needMore;
    }
    if (*p != '"' && *p != '\'') {
        return Scan::broken;
    }
    const char* const valueFrom = p + 1;
    const auto* const valueTo = static_cast<const char*>(std::memchr(valueFrom, *p, static_cast<std::size_t>(to - valueFrom)));
    if (valueTo == nullptr) {
        return Scan::needMore;
    }
    if (findLessThan(valueFrom, valueTo) != valueTo) {
        return Scan::broken;
    }
    if (attributeCount_ == attributes_.size()) {
        attributes_.emplace_back();
    }
    Attribute& attribute = attributes_[attributeCount_++];
    attribute.name.assign(attributeName);
    attribute.value.clear();
    appendDecoded(attribute.value, std::string_view(valueFrom, static_cast<std::size_t>(valueTo - valueFrom)));
    p = valueTo + 1;
    return Scan::done;
}

// Whether the name at `name` is that of the element open last, matched in
// place: its bytes, and a byte after them that ends a name.
bool XmlReader::closesCurrent(const char* name, const char* to) const
{
    const std::string_view open = nameOf(open_[depth_ - 1]);
    if (static_cast<std::size_t>(to - name) <= open.size() || !endsName(name[open.size()])) {
        return false;
    }
    return sameName(open, std::string_view(name, open.size()), anyCase_);
}

XmlReader::Scan XmlReader::endTag()
{
    const char* const to = buffer_.data() + end_;
    const char* const nameFrom = buffer_.data() + at_ + 2;
    if (depth_ == 0) {
        return Scan::broken;
    }
    if (!closesCurrent(nameFrom, to)) {
        // Too few bytes held to tell, or another name.
        return scanName(nameFrom, to).end == to ? Scan::needMore : Scan::broken;
    }
    const char* const p = skipSpaces(nameFrom + nameOf(open_[depth_ - 1]).size(), to);
    if (p == to) {
        return Scan::needMore;
    }
    if (*p != '>') {
        return Scan::broken;
    }
    at_ = static_cast<std::size_t>(p + 1 - buffer_.data());
    --depth_;
    lastWasEnd_ = true;
    return Scan::done;
}

}  // namespace playlist2html
