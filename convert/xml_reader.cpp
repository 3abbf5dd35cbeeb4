#include "xml_reader.h"

#include "ascii_text.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace playlist2html {
namespace {

constexpr std::size_t blockSize = 64 * 1024;

constexpr bool isXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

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

void appendUtf8(std::string& out, char32_t c)
{
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (c < 0x80) {
        out += byte(c);
    } else if (c < 0x800) {
        out += {byte(0xC0 | c >> 6), byte(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
        out += {byte(0xE0 | c >> 12), byte(0x80 | (c >> 6 & 0x3F)), byte(0x80 | (c & 0x3F))};
    } else {
        out += {byte(0xF0 | c >> 18), byte(0x80 | (c >> 12 & 0x3F)), byte(0x80 | (c >> 6 & 0x3F)),
                byte(0x80 | (c & 0x3F))};
    }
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

bool namesMatch(std::string_view a, std::string_view b, bool anyCase)
{
    if (!anyCase) {
        return a == b;
    }
    return a.size() == b.size() && std::ranges::equal(a, b, [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

}  // namespace

std::string_view localName(std::string_view qualifiedName)
{
    const std::size_t colon = qualifiedName.rfind(':');
    return colon == std::string_view::npos ? qualifiedName : qualifiedName.substr(colon + 1);
}

XmlReader::XmlReader(ByteSource& source) : source_(source), buffer_(std::make_unique_for_overwrite<char[]>(blockSize))
{
}

std::string_view XmlReader::parentName() const
{
    return openNames_.size() < 2 ? std::string_view() : std::string_view(openNames_[openNames_.size() - 2]);
}

bool XmlReader::refill()
{
    if (exhausted_ || failed_) {
        return false;
    }
    at_ = 0;
    end_ = source_.read(buffer_.get(), blockSize);
    exhausted_ = end_ < blockSize;
    if (source_.failed()) {
        failed_ = true;
        end_ = 0;
    }
    return end_ > 0;
}

// Whether the next bytes are `literal`; they stay unread.
bool XmlReader::lookingAt(std::string_view literal)
{
    if (end_ - at_ < literal.size() && !exhausted_ && !failed_) {
        const std::size_t held = end_ - at_;
        std::memmove(buffer_.get(), buffer_.get() + at_, held);
        at_ = 0;
        end_ = held;
        const std::size_t received = source_.read(buffer_.get() + held, blockSize - held);
        exhausted_ = received < blockSize - held;
        end_ += received;
        if (source_.failed()) {
            failed_ = true;
        }
    }
    return std::string_view(buffer_.get() + at_, end_ - at_).starts_with(literal);
}

// The byte after the current one, or 0 at the end.
char XmlReader::byteAfterThis()
{
    if (end_ - at_ < 2) {
        lookingAt("  ");  // reads on
    }
    return end_ - at_ < 2 ? '\0' : buffer_[at_ + 1];
}

XmlReader::Event XmlReader::fail()
{
    failed_ = true;
    return Event::end;
}

XmlReader::Event XmlReader::next()
{
    if (pendingEnd_) {
        pendingEnd_ = false;
        openNames_.pop_back();
        rootEnded_ = openNames_.empty();
        return Event::endTag;
    }
    text_.clear();
    while (true) {
        if (!available()) {
            if (failed_ || !rootEnded_) {
                return fail();  // a read error, or the document ended too soon
            }
            return text_.empty() ? Event::end : Event::text;
        }
        if (current() != '<') {
            if (!readCharacterData()) {
                return fail();
            }
            continue;
        }
        const char second = byteAfterThis();
        if (second != '?' && second != '!') {
            // A tag: the text before it comes first.
            return text_.empty() ? markup(second) : Event::text;
        }
        const Event event = afterLessThan();
        if (event != Event::text) {
            return event;
        }
    }
}

// A comment, processing instruction or CDATA section, which leave the text
// going on (reported as Event::text), or a document type declaration.
XmlReader::Event XmlReader::afterLessThan()
{
    if (lookingAt("<?")) {
        skip(2);
        return skipUntil("?>") ? Event::text : fail();
    }
    if (lookingAt("<!--")) {
        skip(4);
        return skipUntil("-->") ? Event::text : fail();
    }
    if (lookingAt("<![CDATA[")) {
        return readCdata() ? Event::text : fail();
    }
    if (!text_.empty()) {
        return fail();  // nothing else may stand inside text
    }
    return markup(byteAfterThis());
}

// A tag or a document type declaration; `second` is the byte after its '<'.
XmlReader::Event XmlReader::markup(char second)
{
    switch (second) {
    case '!':
        if (rootStarted_ || !lookingAt("<!DOCTYPE")) {
            return fail();
        }
        skip(9);
        return skipDocumentType() ? next() : fail();
    case '/':
        return endTag();
    default:
        return startTag();
    }
}

// Skips bytes up to and past `terminator`.
bool XmlReader::skipUntil(std::string_view terminator)
{
    while (available()) {
        const void* const first = std::memchr(buffer_.get() + at_, terminator[0], end_ - at_);
        if (first == nullptr) {
            at_ = end_;
            continue;
        }
        at_ = static_cast<std::size_t>(static_cast<const char*>(first) - buffer_.get());
        if (lookingAt(terminator)) {
            skip(terminator.size());
            return true;
        }
        skip(1);
    }
    return false;
}

// Skips a document type declaration, whose quoted parts may hold '>'. One
// with an internal subset ('[') could declare entities and is refused.
bool XmlReader::skipDocumentType()
{
    char quote = 0;
    while (available()) {
        const char c = current();
        skip(1);
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            return false;
        } else if (c == '>') {
            return true;
        }
    }
    return false;
}

bool XmlReader::readCdata()
{
    if (!rootStarted_ || rootEnded_) {
        return false;
    }
    skip(9);
    while (available()) {
        if (current() == ']' && lookingAt("]]>")) {
            skip(3);
            return true;
        }
        text_ += current();
        skip(1);
    }
    return false;
}

// Character data up to the next '<', with references decoded. Outside the
// root element only white space may stand; text that is not wanted is only
// skipped.
bool XmlReader::readCharacterData()
{
    const bool inRoot = rootStarted_ && !rootEnded_;
    const bool kept = inRoot && textsWanted_;
    while (available()) {
        const char* const from = buffer_.get() + at_;
        const char* const to = buffer_.get() + end_;
        const auto* const lessThan = static_cast<const char*>(std::memchr(from, '<', static_cast<std::size_t>(to - from)));
        const char* const runEnd = lessThan != nullptr ? lessThan : to;
        if (!inRoot && !std::all_of(from, runEnd, [](char c) { return isXmlSpace(c); })) {
            return false;
        }
        if (!kept) {
            at_ += static_cast<std::size_t>(runEnd - from);
            if (lessThan != nullptr) {
                return true;
            }
            continue;
        }
        const auto* const ampersand = static_cast<const char*>(std::memchr(from, '&', static_cast<std::size_t>(runEnd - from)));
        const char* const stop = ampersand != nullptr ? ampersand : runEnd;
        text_.append(from, stop);
        at_ += static_cast<std::size_t>(stop - from);
        if (ampersand != nullptr) {
            readReference(text_);
        } else if (lessThan != nullptr) {
            return true;
        }
    }
    return true;
}

// Reads the reference at '&' into `into`: one of the five predefined
// entities or a character reference. Any other '&' is a literal one.
bool XmlReader::readReference(std::string& into)
{
    constexpr std::pair<std::string_view, char> entities[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}};
    for (const auto& [entity, plain] : entities) {
        if (lookingAt(entity)) {
            into += plain;
            skip(entity.size());
            return true;
        }
    }
    if (!lookingAt("&#")) {
        into += '&';
        skip(1);
        return true;
    }
    // The longest reference that means anything: &#x and eight digits, or
    // &# and ten, and the ';'.
    lookingAt("&#0000000000;");
    const std::string_view held(buffer_.get() + at_, end_ - at_);
    const bool hex = held.size() > 2 && held[2] == 'x';
    std::size_t at = hex ? 3 : 2;
    char32_t value = 0;
    bool tooLarge = false;
    for (; at < held.size() && at < 14; ++at) {
        const char c = held[at];
        const int digit = c >= '0' && c <= '9' ? c - '0'
                        : hex && asciiLower(c) >= 'a' && asciiLower(c) <= 'f' ? asciiLower(c) - 'a' + 10
                                                                               : -1;
        if (digit < 0) {
            break;
        }
        tooLarge = tooLarge || value > 0x10FFFF;
        value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    }
    if (at == (hex ? 3U : 2U) || at >= held.size() || held[at] != ';') {
        into += '&';
        skip(1);
        return true;
    }
    appendUtf8(into, !tooLarge && isXmlCharacter(value) ? value : 0xFFFD);
    skip(at + 1);
    return true;
}

bool XmlReader::readName(std::string& into)
{
    into.clear();
    if (!available() || !startsName(current())) {
        return false;
    }
    do {
        const char* const from = buffer_.get() + at_;
        const char* const to = buffer_.get() + end_;
        const char* const stop = std::find_if(from, to, [](char c) { return endsName(c); });
        into.append(from, stop);
        at_ += static_cast<std::size_t>(stop - from);
        if (stop != to) {
            return true;
        }
    } while (available());
    return true;
}

void XmlReader::skipBlanks()
{
    while (available()) {
        const char* const from = buffer_.get() + at_;
        const char* const to = buffer_.get() + end_;
        const char* const stop = std::find_if_not(from, to, [](char c) { return isXmlSpace(c); });
        at_ += static_cast<std::size_t>(stop - from);
        if (stop != to) {
            return;
        }
    }
}

bool XmlReader::readAttributeValue(std::string& into)
{
    into.clear();
    if (!available() || (current() != '"' && current() != '\'')) {
        return false;
    }
    const char quote = current();
    skip(1);
    while (available()) {
        const char c = current();
        if (c == quote) {
            skip(1);
            return true;
        }
        if (c == '<') {
            return false;
        }
        if (c == '&') {
            readReference(into);
            continue;
        }
        into += c;
        skip(1);
    }
    return false;
}

XmlReader::Event XmlReader::startTag()
{
    if (rootEnded_) {
        return fail();  // a second root
    }
    skip(1);
    if (!readName(name_)) {
        return fail();  // a '<' that begins no tag
    }
    attributeCount_ = 0;
    while (true) {
        const bool spaced = available() && isXmlSpace(current());
        skipBlanks();
        if (!available()) {
            return fail();
        }
        if (current() == '>' || lookingAt("/>")) {
            break;
        }
        if (!spaced) {
            return fail();
        }
        if (attributeCount_ == attributes_.size()) {
            attributes_.emplace_back();
        }
        Attribute& attribute = attributes_[attributeCount_++];
        if (!readName(attribute.name)) {
            return fail();
        }
        skipBlanks();
        if (!available() || current() != '=') {
            return fail();
        }
        skip(1);
        skipBlanks();
        if (!readAttributeValue(attribute.value)) {
            return fail();
        }
    }
    pendingEnd_ = current() == '/';
    skip(pendingEnd_ ? 2 : 1);
    openNames_.push_back(name_);
    rootStarted_ = true;
    return Event::startTag;
}

XmlReader::Event XmlReader::endTag()
{
    skip(2);
    if (!readName(name_)) {
        return fail();
    }
    skipBlanks();
    if (!available() || current() != '>') {
        return fail();
    }
    skip(1);
    if (openNames_.empty() || !namesMatch(openNames_.back(), name_, anyCase_)) {
        return fail();
    }
    openNames_.pop_back();
    rootEnded_ = openNames_.empty();
    return Event::endTag;
}

}  // namespace playlist2html
