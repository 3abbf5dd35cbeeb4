#pragma once

#include "byte_source.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace playlist2html {

// A small pull reader of XML: it turns bytes into start tags with their
// attributes, texts and end tags, in one pass and with no tree, so memory is
// bounded by the longest text, name or tag (and the names of the elements
// open). It declares, expands and fetches no entity: a document type
// declaration with an internal subset is refused. Bytes pass as they are;
// the declared encoding is not converted. Two tolerances real playlists need:
// a '&' that begins no reference is a literal '&', and, once asked for, end
// tags match their start tags in any letter case.
class XmlReader {
public:
    enum class Event {
        startTag,  // name() and attributes(); an empty element also gives its endTag
        endTag,    // name()
        text,      // text(): the character data up to the next tag, references decoded, CDATA included
        end,       // the document ended, or failed() says why not
    };

    struct Attribute {
        std::string name;
        std::string value;  // references decoded
    };

    explicit XmlReader(ByteSource& source);

    Event next();

    std::string_view name() const { return name_; }
    std::span<const Attribute> attributes() const { return {attributes_.data(), attributeCount_}; }
    std::string_view text() const { return text_; }
    // How many elements are open, the one just started counted, the one just ended not.
    std::size_t depth() const { return openNames_.size(); }
    // The name of the element around the one just started, or empty.
    std::string_view parentName() const;

    void matchEndTagsInAnyCase() { anyCase_ = true; }
    // Whether text events are wanted: when not, character data is only
    // checked and skipped, which is most of a playlist's bytes.
    void wantTexts(bool wanted) { textsWanted_ = wanted; }

    // A read error, or bytes that are not well-formed XML.
    bool failed() const { return failed_; }

private:
    // Whether a byte is held at at_, reading the next block when none is.
    bool available() { return at_ < end_ || refill(); }
    bool refill();
    bool lookingAt(std::string_view literal);
    char byteAfterThis();
    void skip(std::size_t count) { at_ += count; }
    char current() const { return buffer_[at_]; }
    Event fail();

    Event markup(char second);
    Event afterLessThan();
    bool skipUntil(std::string_view terminator);
    bool skipDocumentType();
    bool readCdata();
    Event startTag();
    Event endTag();
    bool readName(std::string& into);
    bool readAttributeValue(std::string& into);
    bool readReference(std::string& into);
    void skipBlanks();
    bool readCharacterData();

    ByteSource& source_;
    std::unique_ptr<char[]> buffer_;
    std::size_t at_ = 0;
    std::size_t end_ = 0;
    bool exhausted_ = false;

    std::string name_;
    std::vector<Attribute> attributes_;
    std::size_t attributeCount_ = 0;
    std::string text_;
    std::vector<std::string> openNames_;
    bool pendingEnd_ = false;  // an empty element's end tag is due
    bool rootStarted_ = false;  // all before the root was a prolog
    bool rootEnded_ = false;
    bool anyCase_ = false;
    bool textsWanted_ = true;
    bool failed_ = false;
};

// The part of a qualified name after its prefix: "xspf:track" is "track".
std::string_view localName(std::string_view qualifiedName);

}  // namespace playlist2html
