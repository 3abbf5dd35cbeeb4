#pragma once

#include "failure.h"
#include "io/byte_sources.h"
#include "io/growing_list.h"
#include "io/input_buffer.h"
#include "legacy_decoder.h"
#include "readers/xml_name.h"
#include "scan/byte_scan.h"
#include "text/ascii_text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace playlist2html {

template <typename Word>
Word wordOfName(const char* bytes)
{
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Whether two names are the same bytes. Names are short, so most are told
// by a word at each end, which may overlap, not by a call.
inline bool sameName(std::string_view first, std::string_view second)
{
    const std::size_t size = first.size();
    if (size != second.size()) {
        return false;
    }
    const auto sameWordsAtEnds = [&]<typename Word>() {
        return wordOfName<Word>(first.data()) == wordOfName<Word>(second.data()) &&
               wordOfName<Word>(first.data() + size - sizeof(Word)) == wordOfName<Word>(second.data() + size - sizeof(Word));
    };
    if (size >= 8 && size <= 16) {
        return sameWordsAtEnds.operator()<std::uint64_t>();
    }
    if (size >= 4 && size < 8) {
        return sameWordsAtEnds.operator()<std::uint32_t>();
    }
    return first == second;
}

// The same, or, when `anyCase`, the same but for the letter case of ASCII.
inline bool sameName(std::string_view first, std::string_view second, bool anyCase)
{
    return anyCase ? equalsIgnoringCase(first, second) : sameName(first, second);
}

// A small pull reader of XML: it turns bytes into start tags with their
// attributes, texts and end tags, in one pass and with no tree, so memory is
// bounded by the longest text, name or tag (and the names of the elements
// open). It declares, expands and fetches no entity: a document type
// declaration with an internal subset is refused. A text or attribute value
// whose bytes, before its references are decoded, are not UTF-8 is read in
// the encoding the XML declaration names, where it names one the reader is
// handed decoders for, and else in the legacy code page; its references
// still give their own characters. A Ctrl-Z ends the data,
// as in every format. Two tolerances real playlists need: a '&' that begins
// no reference is a literal '&', and, once asked for, end tags match their
// start tags in any letter case.
class XmlReader {
public:
    enum class Event {
        startTag,  // name() and attributes(); an empty element also gives its endTag
        endTag,    // name()
        text,      // text() and moveTextTo(): the character data up to the next tag, references decoded, CDATA included, in UTF-8
        end,       // the document ended, or failure() says why not
    };

    // An attribute of the tag just read, by where its name and value stand
    // from the tag's '<' in the bytes held: half what two views take, and a
    // tag may have a million. Most attributes are never looked at, so their
    // values are decoded only when asked for.
    struct Attribute {
        std::uint32_t nameAt;
        std::uint32_t nameSize;
        std::uint32_t rawAt;  // the value's bytes between its quotes
        std::uint32_t rawSize;
    };

    // `declared` finds the decoder for the encoding the document declares;
    // without it, or for a declaration of UTF-8 or UTF-16, `legacy` reads.
    // An encoding it cannot find raises codePageNotSupported, before the
    // root.
    explicit XmlReader(ByteSource& source, const LegacyDecoder& legacy = windows1252Decoder(),
                       const DeclaredEncodings* declared = nullptr);

    // Most events are a plain tag, or a plain text that is wanted, with
    // plenty held: those are read here, in the caller's loop.
    Event next()
    {
        lastWasEnd_ = false;
        if (pendingEnd_) {
            return endOfEmptyElement();
        }
        if (depth_ != 0 && end_ - at_ >= window) {
            if (!textsWanted_) {
                if (!skipText()) {
                    return fail();
                }
            } else if (buffer_.data()[at_] != '<' && plainText()) {
                return Event::text;
            }
            if (end_ - at_ >= window && buffer_.data()[at_] == '<') {
                if (plainTag()) {
                    return lastWasEnd_ ? Event::endTag : Event::startTag;
                }
                // Most other tags are start tags with attributes, held whole.
                const char second = buffer_.data()[at_ + 1];
                if (second != '/' && second != '!' && second != '?' && startTag() == Scan::done) {
                    return Event::startTag;
                }
            }
        }
        text_.clear();
        pieceBegin_ = 0;
        return markupOrText();
    }

    // Valid until the next call of next(): the name of the element just
    // started or ended, after its namespace prefix.
    std::string_view localName() const { return localNameOf(current()); }
    std::span<const Attribute> attributes() const { return {attributes_.begin(), attributes_.size()}; }
    // The name of one of those attributes, as it stands.
    std::string_view name(const Attribute& attribute) const
    {
        return {buffer_.data() + tagAt_ + attribute.nameAt, attribute.nameSize};
    }
    // The value of one of those attributes, its references decoded, in UTF-8.
    std::string_view value(const Attribute& attribute) const;
    std::string_view text() const { return textView_; }
    // Appends the text just read to `into`, and leaves none to read: into an
    // empty `into` it moves whole, without being copied.
    void moveTextTo(std::string& into);
    // How many elements are open, the one just started counted, the one just ended not.
    std::size_t depth() const { return depth_; }
    // The local name of the element around the one just started, or empty.
    std::string_view parentLocalName() const { return depth_ < 2 ? std::string_view() : localNameOf(open_[depth_ - 2]); }

    void matchEndTagsInAnyCase() { anyCase_ = true; }
    // Whether text events are wanted: when not, character data is only
    // checked and skipped, which is most of a playlist's bytes.
    void wantTexts(bool wanted) { textsWanted_ = wanted; }

    // A read error, or bytes that are not well-formed XML.
    bool failed() const { return failed_; }
    // Why: the source's error, or what is not well-formed and where in the
    // text it stands (see place()).
    const Failure& failure() const { return failure_; }

private:
    // Most tokens are shorter than this, so they are read from the bytes
    // held without a refill in between.
    static constexpr std::size_t window = 256;
    // Bytes past those held that may be read, and past the names of the open
    // elements that may be written: a name up to this size is copied as two
    // words, not by a call.
    static constexpr std::size_t slack = 16;

    // How a token's reading ended: read, cut short by the end of the bytes
    // held, or not well-formed.
    enum class Scan { done, needMore, broken };

    // Where an open element's name lies in names_: the names of the open
    // elements stand there one after another, and an ended element's name
    // stays until the next start tag writes over it.
    struct OpenName {
        std::size_t begin;
        std::size_t local;  // after the prefix
        std::size_t end;
    };

    const OpenName& current() const { return open_[depth_ - (lastWasEnd_ ? 0 : 1)]; }
    std::string_view nameOf(const OpenName& open) const { return {names_.data() + open.begin, open.end - open.begin}; }
    std::string_view localNameOf(const OpenName& open) const
    {
        return {names_.data() + open.local, open.end - open.local};
    }

    // Inside the root an element is always open, so the root has ended once
    // it started and none is.
    bool rootEnded() const { return rootStarted_ && depth_ == 0; }

    bool readMore();
    Event fail();
    Scan broken(const char* at, std::string cause);
    void place(const char* at);
    void placeIn(Failure& failure, const char* at) const;
    std::string unfinished() const;

    Event textEvent();
    Event endOfEmptyElement();
    Event markupOrText();

    // Moves past the character data to the next '<', or to the end of the
    // bytes held, and says whether it is well-formed. Text in the root that
    // is not wanted needs no check but for "]]>", which a '>' ends: that is
    // seldom in a text, so the general scan looks only past one.
    bool skipText()
    {
        const char* const to = buffer_.data() + end_;
        const char* const stop = findAngleBracket(buffer_.data() + at_, to);
        if (stop == to || *stop == '>') {
            return skipTextToTheEnd();
        }
        at_ = static_cast<std::size_t>(stop - buffer_.data());
        return true;
    }

    // The usual text, ASCII character data with no reference and no '>' up
    // to a tag, handed out where it stands. False, with nothing read, for any
    // other, such as a text that goes on after a comment or CDATA section,
    // which the general scan joins into one text, or one that the general
    // scan must check for UTF-8.
    bool plainText()
    {
        const char* const from = buffer_.data() + at_;
        const char* const to = buffer_.data() + end_;
        const char* const mark = findAngleBracketAmpersandOrNonAscii(from, to);
        if (to - mark < 2 || *mark != '<' || mark[1] == '!' || mark[1] == '?') {
            return false;
        }
        textView_ = std::string_view(from, static_cast<std::size_t>(mark - from));
        at_ = static_cast<std::size_t>(mark - buffer_.data());
        return true;
    }

    // The usual tags, <name> and </name> with a short name, no prefix and
    // nothing else in them, told from one block of bytes. False, with
    // nothing read, for any other tag: the general scan reads those. Needs
    // an element open and `window` bytes held from the '<'.
    bool plainTag()
    {
        const char* const lessThan = buffer_.data() + at_;
        if (lessThan[1] == '/') {
            const char* const name = lessThan + 2;
            const OpenName& open = open_[depth_ - 1];
            const std::size_t size = open.end - open.begin;
            if (size >= slack || name[size] != '>' || !sameName(nameOf(open), std::string_view(name, size), anyCase_)) {
                return false;
            }
            at_ += size + 3;
            --depth_;
            lastWasEnd_ = true;
            return true;
        }
        const char* const name = lessThan + 1;
        const char* const end = findNonLetter(name, name + slack);
        if (end == name + slack || *end != '>' || end == name || rootEnded()) {
            return false;
        }
        attributes_.clear();
        openElement(name, name, end);
        at_ = static_cast<std::size_t>(end + 1 - buffer_.data());
        return true;
    }

    void openElement(const char* name, const char* local, const char* end)
    {
        const std::size_t begin = depth_ == 0 ? 0 : open_[depth_ - 1].end;
        const auto size = static_cast<std::size_t>(end - name);
        if (depth_ == open_.size() || names_.size() < begin + size + slack) {
            makeRoomToOpen(begin + size);
        }
        copyName(name, size, names_.data() + begin);
        open_[depth_++] = {begin, begin + static_cast<std::size_t>(local - name), begin + size};
        rootStarted_ = true;
    }

    // Copies a name, with `slack` bytes readable after it and writable at `to`.
    static void copyName(const char* name, std::size_t size, char* to)
    {
        if (size <= slack) {
            std::memcpy(to, name, slack);
            return;
        }
        std::memcpy(to, name, size);
    }

    // Whether the bytes held from at_ begin with `prefix`, a literal: told
    // without a call.
    bool holdsAtStart(std::string_view prefix) const
    {
        return end_ - at_ >= prefix.size() && std::memcmp(buffer_.data() + at_, prefix.data(), prefix.size()) == 0;
    }

    bool skipTextToTheEnd();
    Scan characterData();
    Scan skipPast(std::size_t from, std::string_view terminator);
    std::size_t tokenReadTo() const;
    void tokenReadUpTo(std::size_t to);
    Scan processingInstruction();
    void readDeclaration(std::string_view pseudoAttributes);
    Scan documentType();
    Scan cdata();
    Scan startTag();
    // The usual attribute, name="value" (or 'value'): a name of letters and
    // '_', no blank around the '=', and a value without the other quote,
    // held whole. Most tags are made of those, told by two scans. False,
    // with nothing read, for any other: the general scan reads those.
    bool plainAttribute(const char*& p, const char* to)
    {
        const char* const nameEnd = findNonLetter(p, to);
        if (nameEnd == p || to - nameEnd < 2 || *nameEnd != '=' || (nameEnd[1] != '"' && nameEnd[1] != '\'')) {
            return false;
        }
        const char* const valueFrom = nameEnd + 2;
        const char* const valueTo = findQuoteOrLessThan(valueFrom, to);
        const std::string_view name(p, static_cast<std::size_t>(nameEnd - p));
        if (valueTo == to || *valueTo != nameEnd[1]) {
            return false;
        }
        keepAttribute(name, std::string_view(valueFrom, static_cast<std::size_t>(valueTo - valueFrom)));
        p = valueTo + 1;
        return true;
    }

    Scan attribute(const char*& p, const char* to, std::string_view element);

    void keepAttribute(std::string_view name, std::string_view raw)
    {
        const char* const tag = buffer_.data() + tagAt_;
        attributes_.push() = {static_cast<std::uint32_t>(name.data() - tag), static_cast<std::uint32_t>(name.size()),
                              static_cast<std::uint32_t>(raw.data() - tag), static_cast<std::uint32_t>(raw.size())};
    }
    std::string_view raw(const Attribute& attribute) const
    {
        return {buffer_.data() + tagAt_ + attribute.rawAt, attribute.rawSize};
    }

    std::size_t attributeGivenTwice() const;
    Scan endTag();
    bool closesCurrent(const char* name, const char* to) const;
    void endTextPiece();
    void appendDecoded(std::string& into, std::string_view raw, std::size_t held) const;
    void makeRoomToOpen(std::size_t namesEnd);

    InputBuffer buffer_;
    const LegacyDecoder* legacy_;
    const DeclaredEncodings* declared_;
    std::unique_ptr<LegacyDecoder> declaredDecoder_;  // of the encoding the document declares
    std::size_t at_ = 0;
    std::size_t end_ = 0;  // buffer_.end() as of the last refill
    bool exhausted_ = false;

    GrowingList<Attribute> attributes_;  // a tag may have a million
    std::uint64_t tokenAt_ = static_cast<std::uint64_t>(-1);  // where in the text a token cut short by the bytes held starts
    std::size_t tokenRead_ = 0;  // how far past its start it was read (see tokenReadTo())
    char documentTypeQuote_ = 0;  // the quote a document type cut short was inside
    std::size_t tagScanned_ = 0;  // how far a start tag cut short by the bytes held was read; 0 for none
    std::size_t tagAt_ = 0;       // where the tag just read, or being read, begins in the bytes held
    std::size_t tagLocal_ = 0;    // where its name's local part starts, from its '<'
    std::size_t tagNameEnd_ = 0;
    std::size_t tagSize_ = 0;     // of the tag just read
    mutable std::vector<std::uint32_t> attributeSlots_;  // a hash table of the attributes, to find one given twice
    mutable std::deque<std::string> decodedValues_;  // the values of the tag just read that value() decoded
    mutable std::size_t decodedBytes_ = 0;
    std::string text_;  // the bytes of the text read by the general scan, references not yet decoded
    std::size_t pieceBegin_ = 0;  // where in text_ the character data since the last markup begins
    std::string decodedText_;  // a text read in the legacy code page
    std::string_view textView_;
    std::string names_;
    std::vector<OpenName> open_;  // slots reused
    std::size_t depth_ = 0;
    bool lastWasEnd_ = false;
    bool pendingEnd_ = false;  // an empty element's end tag is due
    bool rootStarted_ = false;  // all before the root was a prolog
    bool declarationMayCome_ = true;  // no markup came yet
    bool documentTypeRead_ = false;
    bool anyCase_ = false;
    bool textsWanted_ = true;
    bool failed_ = false;
    Failure failure_{FailureCode::cannotRead};
};

// The part of a qualified name after its prefix: "xspf:track" is "track".
std::string_view localName(std::string_view qualifiedName);

}  // namespace playlist2html
