#include "readers/xml_reader.h"

#include "failure.h"
#include "io/growable_buffer.h"
#include "legacy_decoder.h"
#include "scan/byte_scan.h"
#include "text/ascii_text.h"
#include "text/text_place.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace playlist2html {
namespace {

// The first read is small, so that a short playlist needs no large buffer;
// from the second on, reads fill a block.
constexpr std::size_t firstReadSize = 4096;
constexpr std::size_t blockSize = 64 * 1024;

const char* skipSpaces(const char* from, const char* to)
{
    while (from != to && isWhiteSpace(*from)) {
        ++from;
    }
    return from;
}

// What XML allows as a character: of the C0 controls only those that are
// white space, no surrogate, nothing past U+10FFFF, and not U+FFFE or U+FFFF.
constexpr bool isXmlCharacter(char32_t c)
{
    if (c < 0x20) {
        return isWhiteSpace(static_cast<char>(c));
    }
    return (c < 0xD800 || c > 0xDFFF) && c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

constexpr std::pair<std::string_view, char> predefinedEntities[] = {
    {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}};

// The character that the digits of a reference name, however many leading
// zeros they have: U+FFFD for a value past U+10FFFF or one XML allows as no
// character.
char32_t characterOfDigits(std::string_view digits, int base)
{
    char32_t value = 0;
    for (const char digit : digits) {
        value = value * static_cast<char32_t>(base) + static_cast<char32_t>(digitValue(digit, base));
        if (value > 0x10FFFF) {
            return 0xFFFD;
        }
    }
    return isXmlCharacter(value) ? value : char32_t{0xFFFD};
}

// Where the digits of a character reference start in `text`, and their base,
// or 0 when `text` begins no character reference.
struct ReferenceDigits {
    std::size_t from;
    int base;
};

ReferenceDigits referenceDigitsOf(std::string_view text)
{
    if (text.starts_with("&#x")) {
        return {3, 16};
    }
    return text.starts_with("&#") ? ReferenceDigits{2, 10} : ReferenceDigits{0, 0};
}

// The code points 128 to 159 are control characters that no title means:
// the playlist's writer meant the Windows-1252 character of that byte, as
// HTML readers take it.
constexpr char32_t readAsHtmlDoes(char32_t referenced)
{
    return referenced >= 0x80 && referenced <= 0x9F ? windows1252Character(static_cast<unsigned char>(referenced))
                                                    : referenced;
}

// The reference at the start of `text` (which begins with '&'): how many
// bytes it takes, and what it stands for. A '&' that begins none stands for
// itself.
struct Reference {
    std::size_t length;
    char32_t character;
};

Reference referenceAt(std::string_view text)
{
    for (const auto& [entity, plain] : predefinedEntities) {
        if (text.starts_with(entity)) {
            return Reference{entity.size(), static_cast<char32_t>(plain)};
        }
    }
    const auto [from, base] = referenceDigitsOf(text);
    std::size_t at = from;
    while (base != 0 && at < text.size() && digitValue(text[at], base) >= 0) {
        ++at;
    }
    if (at == from || at == text.size() || text[at] != ';') {
        return Reference{1, '&'};
    }
    return Reference{at + 1, readAsHtmlDoes(characterOfDigits(text.substr(from, at - from), base))};
}

// Hands each run of bytes between the references of `raw`, a whole text or
// attribute value, to `run`, and the character each reference stands for
// to `character`, in order.
template <typename Run, typename Character>
void forEachRunAndReference(std::string_view raw, Run run, Character character)
{
    while (!raw.empty()) {
        const std::size_t ampersand = raw.find('&');
        run(raw.substr(0, ampersand));
        if (ampersand == std::string_view::npos) {
            return;
        }
        const Reference reference = referenceAt(raw.substr(ampersand));
        character(reference.character);
        raw.remove_prefix(ampersand + reference.length);
    }
}

// Decodes the references of the UTF-8 text at `text` where it stands: no
// reference is shorter than the UTF-8 of its character. Returns its size now.
std::size_t decodeInPlace(char* text, std::size_t size)
{
    char* out = text;
    forEachRunAndReference(
        std::string_view(text, size),
        [&out](std::string_view run) {
            std::memmove(out, run.data(), run.size());
            out += run.size();
        },
        [&out](char32_t character) {
            const Utf8 utf8 = encodeUtf8(character);
            std::memcpy(out, utf8.bytes.data(), utf8.length);
            out += utf8.length;
        });
    return static_cast<std::size_t>(out - text);
}

// FNV-1a, its bits then mixed so that the low ones pick a slot well: names
// are short.
std::uint32_t hashOfName(std::string_view name)
{
    std::uint32_t hash = 2166136261U;
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619U;
    }
    hash ^= hash >> 15;
    hash *= 0x2C1B3C6DU;
    return hash ^ (hash >> 12);
}

// The value of the pseudo-attribute `encoding` among those of an XML
// declaration (`version="1.0" encoding='big5'`): each a name of letters, '='
// and a quoted value, with white space around them. Nothing where the
// declaration names none, as far as it reads so.
std::optional<std::string_view> declaredEncoding(std::string_view pseudoAttributes)
{
    const auto skipWhiteSpace = [&] {
        while (!pseudoAttributes.empty() && isWhiteSpace(pseudoAttributes.front())) {
            pseudoAttributes.remove_prefix(1);
        }
    };
    while (true) {
        skipWhiteSpace();
        std::size_t nameEnd = 0;
        while (nameEnd < pseudoAttributes.size() && isAsciiLetter(pseudoAttributes[nameEnd])) {
            ++nameEnd;
        }
        const std::string_view name = pseudoAttributes.substr(0, nameEnd);
        pseudoAttributes.remove_prefix(nameEnd);
        skipWhiteSpace();
        if (name.empty() || !pseudoAttributes.starts_with('=')) {
            return std::nullopt;
        }
        pseudoAttributes.remove_prefix(1);
        skipWhiteSpace();
        if (!pseudoAttributes.starts_with('"') && !pseudoAttributes.starts_with('\'')) {
            return std::nullopt;
        }
        const std::size_t valueEnd = pseudoAttributes.find(pseudoAttributes.front(), 1);
        if (valueEnd == std::string_view::npos) {
            return std::nullopt;
        }
        if (name == "encoding") {
            return pseudoAttributes.substr(1, valueEnd - 1);
        }
        pseudoAttributes.remove_prefix(valueEnd + 1);
    }
}

bool isUnicodeEncoding(std::string_view name)
{
    constexpr std::string_view unicode[] = {"utf-8", "utf8", "utf-16", "utf-16le", "utf-16be"};
    return std::ranges::any_of(unicode, [&](std::string_view one) { return equalsIgnoringCase(name, one); });
}

// Where character data holds "]]>", which only ends a CDATA section, or
// `to` when it holds none.
const char* findCdataEnd(const char* from, const char* to)
{
    const std::size_t found = std::string_view(from, static_cast<std::size_t>(to - from)).find("]]>");
    return found == std::string_view::npos ? to : from + found;
}

constexpr const char* cdataEndInText = "]]> in text";
constexpr const char* textTooLong = "a text of 1 GiB or more";

// A failure's cause, put together from its parts.
template <typename... Parts>
std::string causeOf(const Parts&... parts)
{
    std::string cause;
    ((cause += parts), ...);
    return cause;
}

// The bytes of a name in markup as a failure shows them: up to white space
// or a tag's end.
std::string nameShownAt(const char* from, const char* to)
{
    const char* const end =
        std::find_if(from, to, [](char c) { return isWhiteSpace(c) || c == '>' || c == '/' || c == '<'; });
    return playlist2html::shownName(std::string_view(from, static_cast<std::size_t>(end - from)));
}

// Character data cut by the end of the bytes held keeps a ']' or "]]" at its
// end for the next read, which may find the rest of a "]]>".
const char* beforeClosingBrackets(const char* from, const char* to)
{
    for (int kept = 0; kept < 2 && to != from && to[-1] == ']'; ++kept) {
        --to;
    }
    return to;
}

}  // namespace

std::string_view localName(std::string_view qualifiedName)
{
    const std::size_t colon = qualifiedName.rfind(':');
    return colon == std::string_view::npos ? qualifiedName : qualifiedName.substr(colon + 1);
}

XmlReader::XmlReader(ByteSource& source, const LegacyDecoder& legacy, const DeclaredEncodings* declared)
    : buffer_(source, firstReadSize + readAlignment + slack, "markup", slack), legacy_(&legacy), declared_(declared)
{
}

// Keeps the bytes not yet read and reads more after them (the buffer grows
// for a token longer than it). False when nothing more came. A Ctrl-Z ends
// the data, as in every format.
bool XmlReader::readMore()
{
    if (exhausted_ || failed_) {
        return false;
    }
    const std::size_t held = end_ - at_;
    if (buffer_.position() != 0) {
        buffer_.reserve(blockSize + readAlignment + slack);
    }
    at_ = buffer_.refill(at_);
    failed_ = buffer_.failed();
    const char* const received = buffer_.data() + at_ + held;
    const auto* const ctrlZ =
        static_cast<const char*>(std::memchr(received, endOfData, buffer_.end() - (at_ + held)));
    end_ = ctrlZ == nullptr ? buffer_.end() : static_cast<std::size_t>(ctrlZ - buffer_.data());
    exhausted_ = buffer_.exhausted() || ctrlZ != nullptr;
    return !failed_ && end_ > at_ + held;
}

// What failed, when no scan said it: the source, or the data, which ended
// before the document did.
XmlReader::Event XmlReader::fail()
{
    failed_ = true;
    if (!failure_.cause.empty() || failure_.error) {
        return Event::end;
    }
    if (buffer_.failed()) {
        failure_.error = buffer_.error();
    } else if (at_ != end_ && buffer_.data()[at_] == '<') {
        failure_.cause = unfinished();
        place(buffer_.data() + at_);
    } else if (rootStarted_) {
        const std::string_view open = nameOf(open_[depth_ - 1]);
        failure_.cause = causeOf("the document ends inside <", shownName(open), ">");
    } else {
        failure_.cause = "the document ends before its root element";
    }
    return Event::end;
}

// What the document ends inside of: the markup at at_.
std::string XmlReader::unfinished() const
{
    const std::string_view held(buffer_.data() + at_, end_ - at_);
    if (held.starts_with("<!--")) {
        return "an unclosed comment";
    }
    if (held.starts_with("<![CDATA[")) {
        return "an unclosed CDATA section";
    }
    if (held.starts_with("<!")) {
        return "an unclosed declaration";
    }
    if (held.starts_with("<?")) {
        return "an unclosed processing instruction";
    }
    return "an unclosed tag";
}

// Keeps why the document is not well-formed, and where, for fail().
XmlReader::Scan XmlReader::broken(const char* at, std::string cause)
{
    failure_.cause = std::move(cause);
    place(at);
    return Scan::broken;
}

// Where the byte at `at`, among those held, lies in the text: its offset
// always, and its line and column while every byte before it is held, as in
// most documents that fail. The lines are not counted as the bytes pass:
// that would slow every document for the few that fail.
void XmlReader::place(const char* at)
{
    placeIn(failure_, at);
}

void XmlReader::placeIn(Failure& failure, const char* at) const
{
    const auto index = static_cast<std::size_t>(at - buffer_.data());
    failure.byte = buffer_.offsetOf(index) + 1;
    if (buffer_.offsetOf(buffer_.begin()) == 0) {
        const TextPlace where = placeAfter(std::string_view(buffer_.data() + buffer_.begin(), index - buffer_.begin()));
        failure.line = where.line;
        failure.column = where.column;
    }
}

// A text of UTF-8 is decoded where it stands, so that a long one is held
// once; one read in the legacy code page, whose characters may take more
// bytes, is decoded beside it.
XmlReader::Event XmlReader::textEvent()
{
    if (isValidUtf8(text_)) {
        text_.resize(decodeInPlace(text_.data(), text_.size()));
        textView_ = text_;
    } else {
        decodedText_.clear();
        appendDecoded(decodedText_, text_, text_.size());
        textView_ = decodedText_;
    }
    return Event::text;
}

void XmlReader::moveTextTo(std::string& into)
{
    std::string* const whole = textView_.data() == text_.data()          ? &text_
                               : textView_.data() == decodedText_.data() ? &decodedText_
                                                                         : nullptr;
    if (into.empty() && whole != nullptr) {
        into.swap(*whole);
    } else {
        into.append(textView_);
    }
    textView_ = {};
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
            if (!skipText()) {
                return fail();
            }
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
            if (const Scan scan = characterData(); scan == Scan::broken || (scan == Scan::needMore && !readMore())) {
                return fail();
            }
            continue;
        }
        if (depth_ != 0 && end_ - at_ >= window && text_.empty() && plainTag()) {
            return lastWasEnd_ ? Event::endTag : Event::startTag;
        }
        Scan scan = Scan::done;
        const char second = at_ + 1 < end_ ? buffer_.data()[at_ + 1] : '\0';
        if (second == '?' || second == '!') {
            endTextPiece();
        }
        if (second != '?') {
            declarationMayCome_ = false;
        }
        if (second == '?') {
            scan = processingInstruction();
        } else if (second == '!') {
            if (holdsAtStart("<!--")) {
                scan = skipPast(at_ + 4, "-->");
            } else if (holdsAtStart("<![CDATA[")) {
                scan = cdata();
            } else if (holdsAtStart("<!DOCTYPE") && !rootStarted_) {
                scan = documentType();
            } else if (holdsAtStart("<!DOCTYPE")) {
                scan = broken(buffer_.data() + at_, "a document type declaration inside the root element");
            } else if (!exhausted_ && end_ - at_ < std::string_view("<![CDATA[").size()) {
                scan = Scan::needMore;  // too few bytes held to tell which it begins
            } else {
                scan = broken(buffer_.data() + at_, "<! begins no comment, CDATA section or document type declaration");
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

// The text that skipText() leaves when it meets a '>' or the end of the bytes
// held: to the next '<' or that end, checked for a "]]>".
bool XmlReader::skipTextToTheEnd()
{
    const char* const from = buffer_.data() + at_;
    const char* const to = buffer_.data() + end_;
    const char* stop = findLessThan(from, to);
    if (stop == to && !exhausted_) {
        stop = beforeClosingBrackets(from, to);
    }
    at_ = static_cast<std::size_t>(stop - buffer_.data());
    if (const char* const cdataEnd = findCdataEnd(from, stop); cdataEnd != stop) {
        broken(cdataEnd, cdataEndInText);
        return false;
    }
    return true;
}

// Character data up to the next '<' or the end of the bytes held, kept as
// its bytes until the text is whole: only then can it be told whether they
// are UTF-8, and a reference cut by the end of the bytes held is whole.
// needMore when all that is held waits for more.
// Outside the root element only white space may stand. (Text in the root
// that is not wanted never comes here: it is skipped.)
XmlReader::Scan XmlReader::characterData()
{
    const char* const from = buffer_.data() + at_;
    const char* const to = buffer_.data() + end_;
    const char* stop = findLessThan(from, to);
    if (depth_ == 0) {
        if (const char* const text = std::find_if_not(from, stop, isWhiteSpace); text != stop) {
            return broken(text, "text outside the root element");
        }
    } else {
        if (stop == to && !exhausted_) {
            stop = beforeClosingBrackets(from, to);
        }
        if (const char* const cdataEnd = findCdataEnd(from, stop); cdataEnd != stop) {
            return broken(cdataEnd, cdataEndInText);
        }
        if (isTooLongToHold(text_.size() + static_cast<std::size_t>(stop - from))) {
            return broken(from, textTooLong);
        }
        text_.append(from, stop);
    }
    if (stop == from && !exhausted_) {
        return Scan::needMore;
    }
    at_ += static_cast<std::size_t>(stop - from);
    return Scan::done;
}

// A reference stands whole in its piece of character data: a '&' that a
// comment, a processing instruction or CDATA cuts from its ';' begins none,
// and stays a literal '&' when the pieces are read together.
// Only the piece since the last markup is searched, so that a text of many
// pieces costs its length, not its length at each piece.
void XmlReader::endTextPiece()
{
    const std::string_view piece = std::string_view(text_).substr(pieceBegin_);
    const std::size_t ampersand = piece.rfind('&');
    if (ampersand != std::string_view::npos && piece.find(';', ampersand) == std::string_view::npos) {
        text_.replace(pieceBegin_ + ampersand, 1, "&amp;");
    }
    pieceBegin_ = text_.size();
}

// Appends `raw`, a whole text or attribute value, with its references
// decoded, in UTF-8: its bytes between them as they are when all of its
// bytes are UTF-8, and else read in the legacy code page, whose characters
// may take three times its bytes. Both are held: raises cannotRead once
// they come, with the `held` bytes they were read from, to longestHeld.
void XmlReader::appendDecoded(std::string& into, std::string_view raw, std::size_t held) const
{
    const bool legacy = !isValidUtf8(raw);
    // Room for the most it may come to, at once: a string that doubled as it
    // grew would hold its old bytes and twice as many new ones a while.
    // No character takes more than three bytes for each byte it is read from.
    const std::size_t most = (legacy ? 3 : 1) * raw.size();
    const std::size_t room = longestHeld - std::min(longestHeld, held + into.size());
    into.reserve(into.size() + std::min(most, room));
    std::string piece;
    const auto append = [this, &into, held](std::string_view characters) {
        if (isTooLongToHold(held + into.size() + characters.size())) {
            Failure failure{FailureCode::cannotRead};
            failure.cause = "a text or tag of 1 GiB or more with its letters decoded";
            placeIn(failure, buffer_.data() + at_);
            throw failure;
        }
        into.append(characters);
    };
    forEachRunAndReference(
        raw,
        [&](std::string_view run) {
            if (legacy) {
                decodeInPieces(*legacy_, run, piece, append);
            } else {
                append(run);
            }
        },
        [&](char32_t character) {
            const Utf8 utf8 = encodeUtf8(character);
            append(std::string_view(utf8.bytes.data(), utf8.length));
        });
}

// Moves past the first `terminator` that begins at `from` or after. Its
// last byte is looked for, and the bytes before it told then: most comments
// and processing instructions are short, and a call that finds the whole
// terminator would cost more than they do.
XmlReader::Scan XmlReader::skipPast(std::size_t from, std::string_view terminator)
{
    const char* const data = buffer_.data();
    const std::size_t before = terminator.size() - 1;
    for (std::size_t at = std::max(from + before, at_ + tokenReadTo()); at < end_;) {
        const auto* const last = static_cast<const char*>(std::memchr(data + at, terminator.back(), end_ - at));
        if (last == nullptr) {
            break;
        }
        if (std::equal(last - before, last, terminator.data())) {
            at_ = static_cast<std::size_t>(last + 1 - data);
            return Scan::done;
        }
        at = static_cast<std::size_t>(last + 1 - data);
    }
    tokenReadUpTo(end_);
    return Scan::needMore;
}

// How far past at_ an earlier call read the token that starts there, cut
// short by the bytes held; 0 when none did. A FIFO hands its bytes over a
// few at a time: a long token read again from its start at each read would
// cost its length at each.
std::size_t XmlReader::tokenReadTo() const
{
    return buffer_.offsetOf(at_) == tokenAt_ ? tokenRead_ : 0;
}

// The token at at_ holds no end before `to`, where the next call goes on.
void XmlReader::tokenReadUpTo(std::size_t to)
{
    tokenAt_ = buffer_.offsetOf(at_);
    tokenRead_ = to - at_;
}

XmlReader::Scan XmlReader::cdata()
{
    if (depth_ == 0) {
        return broken(buffer_.data() + at_, "a CDATA section outside the root element");
    }
    const std::string_view held(buffer_.data() + at_, end_ - at_);
    constexpr std::string_view opening = "<![CDATA[";
    const std::size_t close = held.find("]]>", std::max(opening.size(), tokenReadTo()));
    if (close == std::string_view::npos) {
        // The last two bytes may begin its end.
        tokenReadUpTo(std::max(end_ - std::min<std::size_t>(end_ - at_, 2), at_ + opening.size()));
        return Scan::needMore;
    }
    if (textsWanted_) {
        // Its '&'s are text, so they go in as the references that say so.
        std::string_view content = held.substr(opening.size(), close - opening.size());
        if (isTooLongToHold(text_.size() + content.size())) {
            return broken(held.data(), textTooLong);
        }
        for (std::size_t ampersand; (ampersand = content.find('&')) != std::string_view::npos;) {
            text_.append(content.substr(0, ampersand)).append("&amp;");
            content.remove_prefix(ampersand + 1);
        }
        text_.append(content);
        pieceBegin_ = text_.size();
    }
    at_ += close + 3;
    return Scan::done;
}

// A processing instruction: its target is a name, and white space or its
// end follows it.
XmlReader::Scan XmlReader::processingInstruction()
{
    const char* const to = buffer_.data() + end_;
    const ScannedName target = scanName(buffer_.data() + at_ + 2, to);
    if (target.end == to || (*target.end == '?' && target.end + 1 == to)) {
        return Scan::needMore;
    }
    if (!target.wellFormed || !(isWhiteSpace(*target.end) || (*target.end == '?' && target.end[1] == '>'))) {
        const std::string target = nameShownAt(buffer_.data() + at_ + 2, to);
        return broken(buffer_.data() + at_,
                      causeOf("<?", target, ": a processing instruction's target against the name rules"));
    }
    const char* const targetFrom = buffer_.data() + at_ + 2;
    const bool declaration = declarationMayCome_ && std::string_view(targetFrom, target.end) == "xml";
    const auto contentFrom = static_cast<std::size_t>(target.end - buffer_.data());
    const Scan scan = skipPast(contentFrom, "?>");
    if (scan == Scan::done) {
        declarationMayCome_ = false;
        if (declaration) {
            readDeclaration(std::string_view(buffer_.data() + contentFrom, at_ - 2 - contentFrom));
        }
    }
    return scan;
}

// The XML declaration, which only the document's first markup is: the
// decoder of the encoding it names, where one is asked for. UTF-8 and UTF-16
// read as though none were named (a byte-order mark, or the bytes, tell
// those).
void XmlReader::readDeclaration(std::string_view pseudoAttributes)
{
    const std::optional<std::string_view> encoding = declaredEncoding(pseudoAttributes);
    if (declared_ == nullptr || !encoding || isUnicodeEncoding(*encoding)) {
        return;
    }
    declaredDecoder_ = declared_->decoderFor(*encoding);
    if (!declaredDecoder_) {
        throw Failure{FailureCode::codePageNotSupported, {}, {}, "the encoding '" + std::string(*encoding) + "' it declares"};
    }
    legacy_ = declaredDecoder_.get();
}

// The document type declaration, the only one: white space and the root's
// name, then an external identifier, whose quoted parts may hold '>'. One
// with an internal subset ('[') could declare entities and is refused.
XmlReader::Scan XmlReader::documentType()
{
    const char* const declaration = buffer_.data() + at_;
    if (documentTypeRead_) {
        return broken(declaration, "a second document type declaration");
    }
    const char* const to = buffer_.data() + end_;
    const char* const afterKeyword = buffer_.data() + at_ + 9;
    const char* const nameFrom = skipSpaces(afterKeyword, to);
    const ScannedName name = scanName(nameFrom, to);
    if (name.end == to) {
        return Scan::needMore;
    }
    if (nameFrom == afterKeyword || !name.wellFormed ||
        !(isWhiteSpace(*name.end) || *name.end == '>' || *name.end == '[')) {
        return broken(declaration, "a document type declaration without a name");
    }
    char quote = tokenReadTo() != 0 ? documentTypeQuote_ : 0;
    for (auto i = std::max(static_cast<std::size_t>(name.end - buffer_.data()), at_ + tokenReadTo()); i < end_; ++i) {
        const char c = buffer_.data()[i];
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            return broken(declaration, "a document type declaration with an internal subset");
        } else if (c == '>') {
            at_ = i + 1;
            documentTypeRead_ = true;
            return Scan::done;
        }
    }
    documentTypeQuote_ = quote;
    tokenReadUpTo(end_);
    return Scan::needMore;
}

// Room for one more open element, whose name ends at `namesEnd`. The open
// elements' names and places are bounded as a text is.
void XmlReader::makeRoomToOpen(std::size_t namesEnd)
{
    if (isTooLongToHold(namesEnd) || isTooLongToHold(depth_ * sizeof(OpenName))) {
        failure_.cause = "the names of the elements open come to 1 GiB or more";
        place(buffer_.data() + at_);
        throw failure_;
    }
    if (depth_ == open_.size()) {
        open_.emplace_back();
    }
    if (names_.size() < namesEnd + slack) {
        names_.resize(2 * (namesEnd + slack));
    }
}

// A start tag read from the bytes held, or needMore when they end inside it:
// then what was read of it stays read, and the next call goes on from there,
// so that a long tag costs one reading however often the bytes held end.
XmlReader::Scan XmlReader::startTag()
{
    const char* const lessThan = buffer_.data() + at_;
    const char* const to = buffer_.data() + end_;
    const char* const nameFrom = lessThan + 1;
    if (rootEnded()) {
        return broken(lessThan, causeOf("a second root element <", nameShownAt(nameFrom, to), ">"));
    }
    if (tagScanned_ == 0) {
        const ScannedName name = scanName(nameFrom, to);
        if (name.end == to) {
            return Scan::needMore;
        }
        if (name.end == nameFrom) {
            return broken(lessThan, "< in text");  // a '<' that begins no tag
        }
        if (!name.wellFormed) {
            return broken(lessThan, causeOf("<", nameShownAt(nameFrom, to), ": a name against the rules"));
        }
        tagLocal_ = static_cast<std::size_t>(name.local - lessThan);
        tagNameEnd_ = static_cast<std::size_t>(name.end - lessThan);
        tagScanned_ = tagNameEnd_;
        attributes_.clear();
    }
    tagAt_ = at_;  // the attributes read stand where they did from it, if the bytes held moved
    const std::string_view element(nameFrom, tagNameEnd_ - 1);
    const char* p = lessThan + tagScanned_;
    while (true) {
        tagScanned_ = static_cast<std::size_t>(p - lessThan);
        const char* const afterName = p;
        p = skipSpaces(p, to);
        if (p == to) {
            return Scan::needMore;
        }
        if (*p == '>' || *p == '/') {
            if (*p == '/' && p + 1 == to) {
                return Scan::needMore;
            }
            if (*p == '/' && p[1] != '>') {
                return broken(p, causeOf("a / inside <", shownName(element), "> that does not end it"));
            }
            pendingEnd_ = *p == '/';
            p += pendingEnd_ ? 2 : 1;
            break;
        }
        if (p == afterName) {
            return broken(p, causeOf("no white space before an attribute in <", shownName(element), ">"));
        }
        // An attribute whose value an earlier call read part of goes on where
        // it stopped, which the quick path does not.
        if (tokenReadTo() <= tagScanned_ && plainAttribute(p, to)) {
            continue;
        }
        if (const Scan scan = attribute(p, to, element); scan != Scan::done) {
            return scan;
        }
    }
    tagScanned_ = 0;
    const auto size = static_cast<std::size_t>(p - lessThan);
    if (isTooLongToHold(size)) {
        return broken(lessThan, causeOf("the tag <", shownName(element), "> of 1 GiB or more"));
    }
    if (const std::size_t twice = attributeGivenTwice(); twice != attributes_.size()) {
        const std::string_view name = this->name(attributes_[twice]);
        return broken(name.data(), causeOf("attribute ", shownName(name), " of <", shownName(element), "> given twice"));
    }
    tagSize_ = size;
    decodedValues_.clear();
    decodedBytes_ = 0;
    openElement(nameFrom, lessThan + tagLocal_, lessThan + tagNameEnd_);
    at_ = static_cast<std::size_t>(p - buffer_.data());
    return Scan::done;
}

// The attribute at `p` of the start tag of `element`; moves `p` past its
// value. Its name is a name, and its value holds no '<'.
XmlReader::Scan XmlReader::attribute(const char*& p, const char* to, std::string_view element)
{
    const char* const attributeFrom = p;
    const ScannedName name = scanName(p, to);
    if (name.end == to) {
        return Scan::needMore;
    }
    const std::string_view attributeName(attributeFrom, static_cast<std::size_t>(name.end - attributeFrom));
    const auto brokenAttribute = [&](const char* at, std::string_view what) {
        const std::string attribute = attributeName.empty() ? nameShownAt(attributeFrom, to) : shownName(attributeName);
        return broken(at, causeOf("attribute ", attribute, " of <", shownName(element), "> ", what));
    };
    if (!name.wellFormed) {
        return brokenAttribute(attributeFrom, "named against the rules");
    }
    const char* at = skipSpaces(name.end, to);
    if (at == to) {
        return Scan::needMore;
    }
    if (*at != '=') {
        return brokenAttribute(attributeFrom, "without a value");
    }
    at = skipSpaces(at + 1, to);
    if (at == to) {
        return Scan::needMore;
    }
    const char quote = *at;
    if (quote != '"' && quote != '\'') {
        return brokenAttribute(at, "with a value in no quotes");
    }
    const char* const valueFrom = at + 1;
    // A long value goes on from where the bytes held last ended: it has no
    // quote of its own nor '<' before.
    const char* const tag = buffer_.data() + at_;
    const char* valueTo = findQuoteOrLessThan(std::max(valueFrom, tag + tokenReadTo()), to);
    while (valueTo != to && *valueTo != quote && *valueTo != '<') {
        valueTo = findQuoteOrLessThan(valueTo + 1, to);  // the other quote, which is text here
    }
    if (valueTo == to) {
        tokenReadUpTo(end_);
        return Scan::needMore;
    }
    if (*valueTo == '<') {
        // Broken once the value's end is held, so that a value cut short
        // reads on.
        if (std::memchr(valueTo, quote, static_cast<std::size_t>(to - valueTo)) == nullptr) {
            return Scan::needMore;
        }
        return brokenAttribute(valueTo, "with a < in its value");
    }
    keepAttribute(attributeName, std::string_view(valueFrom, static_cast<std::size_t>(valueTo - valueFrom)));
    p = valueTo + 1;
    return Scan::done;
}

// The first attribute of the tag just read whose name an attribute before
// it has, or none (the count of attributes), told through a hash table of
// them, so that a tag of many attributes costs each no more than one of few.
std::size_t XmlReader::attributeGivenTwice() const
{
    if (attributes_.size() < 2) {
        return attributes_.size();
    }
    std::size_t slots = 8;
    while (slots < 2 * attributes_.size()) {
        slots *= 2;
    }
    // A slot holds an attribute's number after one in its low bits, and the
    // top bits of its name's hash above them, so that most slots taken by
    // another name are passed without its name being read. Each attribute
    // takes at least five bytes of a tag (" a=''"), so that the numbers of a
    // tag that may be held fit.
    constexpr unsigned numberBits = 28;
    static_assert(longestHeld / 5 < (std::size_t{1} << numberBits));
    constexpr std::uint32_t numberMask = (std::uint32_t{1} << numberBits) - 1;
    attributeSlots_.assign(slots, 0);
    const auto nameOf = [&](std::size_t i) { return name(attributes_[i]); };
    // The slots of the next few names are asked for ahead: a large table
    // is read at scattered places.
    constexpr std::size_t ahead = 32;
    std::array<std::uint32_t, ahead> hashes{};
    for (std::size_t i = 0; i < std::min(ahead, attributes_.size()); ++i) {
        hashes[i] = hashOfName(nameOf(i));
        prefetch(&attributeSlots_[hashes[i] & (slots - 1)]);
    }
    for (std::size_t i = 0; i < attributes_.size(); ++i) {
        const std::uint32_t hash = hashes[i % ahead];
        if (i + ahead < attributes_.size()) {
            hashes[i % ahead] = hashOfName(nameOf(i + ahead));
            prefetch(&attributeSlots_[hashes[i % ahead] & (slots - 1)]);
        }
        const std::uint32_t top = hash & ~numberMask;
        std::size_t slot = hash & (slots - 1);
        for (; attributeSlots_[slot] != 0; slot = (slot + 1) & (slots - 1)) {
            const std::uint32_t held = attributeSlots_[slot];
            if ((held & ~numberMask) == top && nameOf((held & numberMask) - 1) == nameOf(i)) {
                return i;
            }
        }
        attributeSlots_[slot] = top | static_cast<std::uint32_t>(i + 1);
    }
    return attributes_.size();
}

// Most values are ASCII with no reference, and stand as they are. The
// others are decoded beside the tag, and count with it toward the limit:
// both are held.
std::string_view XmlReader::value(const Attribute& attribute) const
{
    const std::string_view bytes = raw(attribute);
    const char* const end = bytes.data() + bytes.size();
    if (findAngleBracketAmpersandOrNonAscii(bytes.data(), end) == end) {
        return bytes;
    }
    std::string& decoded = decodedValues_.emplace_back();
    appendDecoded(decoded, bytes, tagSize_ + decodedBytes_);
    decodedBytes_ += decoded.size();
    return decoded;
}

// Whether the name at `name` is that of the element open last, matched in
// place: its bytes, and a byte after them that goes on no name.
bool XmlReader::closesCurrent(const char* name, const char* to) const
{
    const std::string_view open = nameOf(open_[depth_ - 1]);
    if (static_cast<std::size_t>(to - name) <= open.size() || mayGoOnName(name[open.size()])) {
        return false;
    }
    return sameName(open, std::string_view(name, open.size()), anyCase_);
}

XmlReader::Scan XmlReader::endTag()
{
    const char* const to = buffer_.data() + end_;
    const char* const nameFrom = buffer_.data() + at_ + 2;
    const char* const lessThan = nameFrom - 2;
    if (depth_ == 0) {
        return broken(lessThan, causeOf("</", nameShownAt(nameFrom, to), "> closes no element"));
    }
    const std::string_view open = nameOf(open_[depth_ - 1]);
    if (!closesCurrent(nameFrom, to)) {
        // Too few bytes held to tell, or another name.
        if (scanName(nameFrom, to).end == to) {
            return Scan::needMore;
        }
        return broken(lessThan, causeOf("</", nameShownAt(nameFrom, to), "> does not close <", shownName(open), ">"));
    }
    const char* const p = skipSpaces(nameFrom + open.size(), to);
    if (p == to) {
        return Scan::needMore;
    }
    if (*p != '>') {
        return broken(lessThan, causeOf("the end tag </", shownName(open), "> holds more than its name"));
    }
    at_ = static_cast<std::size_t>(p + 1 - buffer_.data());
    --depth_;
    lastWasEnd_ = true;
    return Scan::done;
}

}  // namespace playlist2html
