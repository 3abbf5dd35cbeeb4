#include "xml_reader.h"

#include "ascii_text.h"
#include "utf8.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

namespace playlist2html {
namespace {

constexpr std::size_t blockSize = 64 * 1024;
// Most tokens are shorter than this, so they are read from the bytes held
// without a refill in between.
constexpr std::size_t window = 256;

// Bytes that end a name. Names are not checked further: bytes outside ASCII
// pass, as everywhere else.
constexpr auto nameEnds = [] {
    std::array<bool, 256> ends{};
    for (const char c : std::string_view(" \t\r\n/>=<\"'&")) {
        ends[static_cast<unsigned char>(c)] = true;
    }
    return ends;
}();

constexpr bool endsName(char c)
{
    return nameEnds[static_cast<unsigned char>(c)];
}

constexpr bool startsName(char c)
{
    return !endsName(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.' && c != '!' && c != '?';
}

const char* skipSpaces(const char* from, const char* to)
{
    while (from != to && isXmlSpace(*from)) {
        ++from;
    }
    return from;
}

const char* nameEnd(const char* from, const char* to)
{
    while (from != to && !endsName(*from)) {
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
    return Reference{at + 1, !tooLarge && isXmlCharacter(value) ? value : char32_t{0xFFFD}};
}

}  // namespace

std::string_view localName(std::string_view qualifiedName)
{
    const std::size_t colon = qualifiedName.rfind(':');
    return colon == std::string_view::npos ? qualifiedName : qualifiedName.substr(colon + 1);
}

XmlReader::XmlReader(ByteSource& source)
    : source_(source), buffer_(std::make_unique_for_overwrite<char[]>(blockSize)), capacity_(blockSize)
{
}

// Reads on while fewer than `window` bytes are held.
void XmlReader::keepWindow()
{
    if (end_ - at_ < window && !exhausted_) {
        readMore();
    }
}

// Moves the bytes not yet read to the front, makes the buffer larger when
// they fill it (a token longer than it), and reads more. False when nothing
// more came.
bool XmlReader::readMore()
{
    if (exhausted_ || failed_) {
        return false;
    }
    const std::size_t held = end_ - at_;
    std::memmove(buffer_.get(), buffer_.get() + at_, held);
    at_ = 0;
    end_ = held;
    if (held == capacity_) {
        if (capacity_ > static_cast<std::size_t>(-1) / 2) {
            throw std::bad_alloc();
        }
        auto larger = std::make_unique_for_overwrite<char[]>(capacity_ * 2);
        std::memcpy(larger.get(), buffer_.get(), held);
        buffer_ = std::move(larger);
        capacity_ *= 2;
    }
    const std::size_t received = source_.read(buffer_.get() + held, capacity_ - held);
    if (source_.failed()) {
        failed_ = true;
        return false;
    }
    end_ += received;
    exhausted_ = received < capacity_ - held;
    return received > 0;
}

XmlReader::Event XmlReader::fail()
{
    failed_ = true;
    return Event::end;
}

XmlReader::Event XmlReader::next()
{
    lastWasEnd_ = false;
    if (pendingEnd_) {
        pendingEnd_ = false;
        --depth_;
        rootEnded_ = depth_ == 0;
        lastWasEnd_ = true;
        return Event::endTag;
    }
    text_.clear();
    return markupOrText();
}

// Reads character data, comments, processing instructions and CDATA until a
// tag, and returns the text before it, or else the tag.
XmlReader::Event XmlReader::markupOrText()
{
    while (true) {
        keepWindow();
        if (failed_) {
            return fail();
        }
        if (at_ == end_) {
            // The end of the data: a document is whole only after its root.
            if (!rootEnded_) {
                return fail();
            }
            return text_.empty() ? Event::end : Event::text;
        }
        Scan scan = Scan::done;
        if (buffer_[at_] != '<') {
            scan = characterData();
        } else {
            const char second = at_ + 1 < end_ ? buffer_[at_ + 1] : '\0';
            if (second == '?') {
                scan = skipPast(at_ + 2, "?>");
            } else if (second == '!') {
                const std::string_view held(buffer_.get() + at_, end_ - at_);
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
                return Event::text;  // the tag comes next time
            } else {
                scan = second == '/' ? endTag() : startTag();
                if (scan == Scan::done) {
                    return lastWasEnd_ ? Event::endTag : Event::startTag;
                }
            }
        }
        if (scan == Scan::broken || (scan == Scan::needMore && !readMore())) {
            return fail();
        }
    }
}

// Character data up to the next '<' or the end of the bytes held, with
// references decoded. Outside the root element only white space may stand;
// text that is not wanted is only skipped.
XmlReader::Scan XmlReader::characterData()
{
    const bool inRoot = rootStarted_ && !rootEnded_;
    const char* const from = buffer_.get() + at_;
    const char* const to = buffer_.get() + end_;
    const auto* lessThan = static_cast<const char*>(std::memchr(from, '<', static_cast<std::size_t>(to - from)));
    const char* stop = lessThan != nullptr ? lessThan : to;
    if (!inRoot) {
        if (std::find_if_not(from, stop, isXmlSpace) != stop) {
            return Scan::broken;
        }
    } else if (textsWanted_) {
        // A reference cut by the end of the bytes held waits for more.
        if (lessThan == nullptr && !exhausted_) {
            const char* const lastAmpersand = std::find(std::make_reverse_iterator(to), std::make_reverse_iterator(from), '&').base();
            if (lastAmpersand != from && to - (lastAmpersand - 1) <= static_cast<std::ptrdiff_t>(longestReference)) {
                stop = lastAmpersand - 1;
            }
        }
        appendDecoded(text_, from, stop);
    }
    at_ += static_cast<std::size_t>(stop - from);
    return Scan::done;
}

// Appends [from, to) with its references decoded; the text ends at `to`.
void XmlReader::appendDecoded(std::string& into, const char* from, const char* to)
{
    while (from != to) {
        const auto* const ampersand = static_cast<const char*>(std::memchr(from, '&', static_cast<std::size_t>(to - from)));
        if (ampersand == nullptr) {
            into.append(from, to);
            return;
        }
        into.append(from, ampersand);
        const Reference reference = referenceAt(std::string_view(ampersand, static_cast<std::size_t>(to - ampersand)));
        appendUtf8(into, reference.character);
        from = ampersand + reference.length;
    }
}

XmlReader::Scan XmlReader::skipPast(std::size_t from, std::string_view terminator)
{
    const std::string_view held(buffer_.get() + at_, end_ - at_);
    const std::size_t found = held.find(terminator, from - at_);
    if (found == std::string_view::npos) {
        return Scan::needMore;
    }
    at_ += found + terminator.size();
    return Scan::done;
}

XmlReader::Scan XmlReader::cdata()
{
    if (!rootStarted_ || rootEnded_) {
        return Scan::broken;
    }
    const std::string_view held(buffer_.get() + at_, end_ - at_);
    constexpr std::string_view opening = "<![CDATA[";
    const std::size_t close = held.find("]]>", opening.size());
    if (close == std::string_view::npos) {
        return Scan::needMore;
    }
    if (textsWanted_) {
        text_.append(held.substr(opening.size(), close - opening.size()));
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
        const char c = buffer_[i];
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

void XmlReader::openElement(std::string_view name)
{
    if (depth_ == openNames_.size()) {
        openNames_.emplace_back();
    }
    openNames_[depth_++].assign(name);
    rootStarted_ = true;
}

// A start tag read from the bytes held, or needMore when they end inside it.
XmlReader::Scan XmlReader::startTag()
{
    if (rootEnded_) {
        return Scan::broken;  // a second root
    }
    const char* const to = buffer_.get() + end_;
    const char* p = buffer_.get() + at_ + 1;
    if (p == to) {
        return Scan::needMore;
    }
    if (!startsName(*p)) {
        return Scan::broken;  // a '<' that begins no tag
    }
    const char* const nameFrom = p;
    p = nameEnd(p, to);
    const std::string_view name(nameFrom, static_cast<std::size_t>(p - nameFrom));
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
        const char* const attributeFrom = p;
        p = nameEnd(p, to);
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
        if (std::memchr(valueFrom, '<', static_cast<std::size_t>(valueTo - valueFrom)) != nullptr) {
            return Scan::broken;
        }
        if (attributeCount_ == attributes_.size()) {
            attributes_.emplace_back();
        }
        Attribute& attribute = attributes_[attributeCount_++];
        attribute.name.assign(attributeName);
        attribute.value.clear();
        appendDecoded(attribute.value, valueFrom, valueTo);
        p = valueTo + 1;
    }
    openElement(name);
    at_ = static_cast<std::size_t>(p - buffer_.get());
    return Scan::done;
}

XmlReader::Scan XmlReader::endTag()
{
    const char* const to = buffer_.get() + end_;
    const char* const nameFrom = buffer_.get() + at_ + 2;
    if (nameFrom >= to) {
        return Scan::needMore;
    }
    const char* p = nameEnd(nameFrom, to);
    const std::string_view name(nameFrom, static_cast<std::size_t>(p - nameFrom));
    p = skipSpaces(p, to);
    if (p == to) {
        return Scan::needMore;
    }
    if (*p != '>' || depth_ == 0 || !(anyCase_ ? equalsIgnoringCase(openNames_[depth_ - 1], name) : openNames_[depth_ - 1] == name)) {
        return Scan::broken;
    }
    at_ = static_cast<std::size_t>(p + 1 - buffer_.get());
    --depth_;
    rootEnded_ = depth_ == 0;
    lastWasEnd_ = true;
    return Scan::done;
}

}  // namespace playlist2html
