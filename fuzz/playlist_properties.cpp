// Feeds arbitrary bytes to the conversion and checks what must hold for every
// input.

#include "fuzz_input.h"
#include "legacy_decoder.h"
#include "playlist_conversion.h"
#include "scan/byte_scan.h"
#include "stand_in_encodings.h"
#include "text/ascii_text.h"
#include "text/utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_view_literals;

constexpr std::string_view head = "<HTML><TITLE> ";
constexpr std::string_view bodyStart = "</TITLE><BODY>";
constexpr std::string_view lineBreak = "<br>";
constexpr std::string_view tail = "</BODY></HTML>";

[[noreturn]] CHECKS_UNTRACKED void broken(const char* property)
{
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

CHECKS_UNTRACKED void require(bool holds, const char* property)
{
    if (!holds) {
        broken(property);
    }
}

// Reads a reference such as &#x1F3B9; at the start of `text`: a character
// outside ASCII, in upper-case hexadecimal. Returns its length, or 0.
CHECKS_UNTRACKED std::size_t characterReference(std::string_view text, std::string& out)
{
    if (!text.starts_with("&#x")) {
        return 0;
    }
    char32_t value = 0;
    std::size_t at = 3;
    for (; at < text.size() && at < 10 && text[at] != ';'; ++at) {
        const char c = text[at];
        require((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'), "a reference is upper-case hexadecimal");
        value = value * 16 + static_cast<char32_t>(c <= '9' ? c - '0' : c - 'A' + 10);
    }
    require(at < text.size() && text[at] == ';' && at > 3, "a reference ends with ;");
    require(value >= 0x80 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF),
            "a reference names a character outside ASCII");
    playlist2html::appendUtf8(out, value);
    return at + 1;
}

// Undoes the four escapes and the character references; anything else that
// looks like markup breaks the page.
CHECKS_UNTRACKED std::string unescaped(std::string_view entry)
{
    constexpr std::pair<std::string_view, char> entities[] = {
        {"&amp;"sv, '&'}, {"&lt;"sv, '<'}, {"&gt;"sv, '>'}, {"&quot;"sv, '"'}};
    std::string out;
    for (std::size_t i = 0; i < entry.size();) {
        const char c = entry[i];
        require(c != '<' && c != '>' && c != '"', "no raw markup between <br>s");
        if (c != '&') {
            out += c;
            ++i;
            continue;
        }
        if (const std::size_t length = characterReference(entry.substr(i), out)) {
            i += length;
            continue;
        }
        bool known = false;
        for (const auto& [entity, plain] : entities) {
            if (entry.substr(i).starts_with(entity)) {
                out += plain;
                i += entity.size();
                known = true;
                break;
            }
        }
        require(known, "every & begins one of the four escapes");
    }
    return out;
}

CHECKS_UNTRACKED bool isAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The title's characters: its bytes when they are UTF-8, else their letters
// in Windows-1252, the legacy code page the conversion reads by default.
CHECKS_UNTRACKED std::string titleCharacters(std::string_view title)
{
    if (playlist2html::isValidUtf8(title)) {
        return std::string(title);
    }
    std::string characters;
    playlist2html::windows1252Decoder().appendDecoded(characters, title);
    return characters;
}

// Splits `text` into `pieces`, which keep their room from one input to the
// next, as the Room below does.
CHECKS_UNTRACKED void split(std::string_view text, std::string_view separator, std::vector<std::string_view>& pieces)
{
    pieces.clear();
    for (std::size_t at; (at = text.find(separator)) != std::string_view::npos;) {
        pieces.push_back(text.substr(0, at));
        text.remove_prefix(at + separator.size());
    }
    require(text.empty(), "every entry is followed by its separator");
}

// Room the checks write into, kept from one input to the next: its
// allocation and clearing would cost the sanitizers more than most inputs'
// conversion.
class Room {
public:
    char* of(std::size_t size)
    {
        if (size > size_) {
            bytes_ = std::make_unique_for_overwrite<char[]>(size);
            size_ = size;
        }
        return bytes_.get();
    }

private:
    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
};

// An escaping reads an ASCII text whole, and any other up to at most a block
// before its first byte outside ASCII; what it wrote is what the portable
// escaping writes for what it read, which is ASCII.
CHECKS_UNTRACKED void requireEscapedUpToNonAscii(std::string_view bytes, std::size_t read, std::string_view escaped)
{
    const auto nonAscii = static_cast<std::size_t>(
        std::find_if(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }) -
        bytes.begin());
    require(read <= nonAscii && nonAscii - read < 16 && (read == bytes.size()) == (nonAscii == bytes.size()),
            "an escaping stops at most a block before the first byte outside ASCII");
    static Room room;
    char* const portable = room.of(playlist2html::escapeRoom(read));
    const playlist2html::Escaped ends = playlist2html::portable::escapeMarkup(bytes.data(), bytes.data() + read, portable);
    require(ends.read == bytes.data() + read &&
                escaped == std::string_view(portable, static_cast<std::size_t>(ends.escaped - portable)),
            "the vector escaping writes what the portable one writes");
}

// The masks, the escaping with its copy, the count of quotes and the
// narrowing of UTF-16 in use give what the portable ones give.
CHECKS_UNTRACKED void requireBlockScansAgree(std::string_view bytes)
{
    const char* const end = bytes.data() + bytes.size();
    for (std::size_t at = 0; at + playlist2html::lineEndMaskSize <= bytes.size(); ++at) {
        require(playlist2html::lineEndMask(bytes.data() + at) == playlist2html::portable::lineEndMask(bytes.data() + at),
                "the vector line end mask is the portable one");
    }
    using EscapeAndCopy = playlist2html::EscapedAndCopied (*)(const char*, const char*, char*, char*);
    const EscapeAndCopy paths[] = {playlist2html::escapeAndCopy, playlist2html::portable::escapeAndCopy};
    static Room escapedRoom;
    static Room copiedRoom;
    for (const EscapeAndCopy escapeAndCopy : paths) {
        char* const escaped = escapedRoom.of(playlist2html::escapeRoom(bytes.size()));
        char* const copied = copiedRoom.of(playlist2html::copyRoom(bytes.size()));
        const auto ends = escapeAndCopy(bytes.data(), end, escaped, copied);
        const std::string_view copy(copied, static_cast<std::size_t>(ends.copied - copied));
        require(bytes.starts_with(copy), "the copy is the bytes read");
        requireEscapedUpToNonAscii(bytes, copy.size(), std::string_view(escaped, static_cast<std::size_t>(ends.escaped - escaped)));
    }
    require(playlist2html::countQuotes(bytes.data(), end) == playlist2html::portable::countQuotes(bytes.data(), end),
            "the vector count of quotes is the portable one");
    require(playlist2html::isValidUtf8(bytes) == playlist2html::isValidUtf8(bytes, playlist2html::portable::findNonAscii),
            "the UTF-8 check with the vector scan is the one with the portable scan");
    static Room activeRoom;
    static Room portableRoom;
    for (const auto order : {playlist2html::ByteOrder::littleEndian, playlist2html::ByteOrder::bigEndian}) {
        const std::size_t size = bytes.size() / 2;
        char* const active = activeRoom.of(size);
        char* const portable = portableRoom.of(size);
        const std::size_t units = playlist2html::narrowAsciiUnits(bytes.data(), size, order, active);
        require(units == playlist2html::portable::narrowAsciiUnits(bytes.data(), size, order, portable) &&
                    std::string_view(active, units) == std::string_view(portable, units),
                "the vector narrowing of UTF-16 is the portable one");
    }
}

// The scan in use finds each byte the portable one finds, one after another.
CHECKS_UNTRACKED void requireScansAgree(std::string_view bytes)
{
    using Scan = const char* (*)(const char*, const char*);
    constexpr std::pair<Scan, Scan> scans[] = {
        {playlist2html::findLineEndOrCtrlZ, playlist2html::portable::findLineEndOrCtrlZ},
        {playlist2html::findCommaOrQuote, playlist2html::portable::findCommaOrQuote},
        {playlist2html::findQuoteOrLessThan, playlist2html::portable::findQuoteOrLessThan},
        {playlist2html::findLessThan, playlist2html::portable::findLessThan},
        {playlist2html::findAngleBracket, playlist2html::portable::findAngleBracket},
        {playlist2html::findNonLetter, playlist2html::portable::findNonLetter},
        {playlist2html::findAngleBracketAmpersandOrNonAscii, playlist2html::portable::findAngleBracketAmpersandOrNonAscii},
        {playlist2html::findNonAscii, playlist2html::portable::findNonAscii},
    };
    const char* const end = bytes.data() + bytes.size();
    for (const auto& [active, portable] : scans) {
        for (const char* from = bytes.data(); from != end; ++from) {
            const char* const found = portable(from, end);
            require(active(from, end) == found, "the vector scan finds what the portable one finds");
            if (found == end) {
                break;
            }
            from = found;
        }
    }
    static Room room;
    char* const active = room.of(playlist2html::escapeRoom(bytes.size()));
    const playlist2html::Escaped ends = playlist2html::escapeMarkup(bytes.data(), end, active);
    requireEscapedUpToNonAscii(bytes, static_cast<std::size_t>(ends.read - bytes.data()),
                               std::string_view(active, static_cast<std::size_t>(ends.escaped - active)));
    requireBlockScansAgree(bytes);
}

// What every page and echo hold: the head, the title and the tail, no markup
// nor byte above 0x7F, and one entry for each echo line, which it shows.
CHECKS_UNTRACKED void requirePageAndEcho(std::string_view title, std::string_view pageText, std::string_view echoText,
                                         bool complete)
{
    if (!complete && pageText.empty()) {
        require(echoText.empty(), "a playlist refused at its start echoes nothing");
        return;
    }
    require(pageText.starts_with(head), "the page begins with the head");
    const std::size_t titleEnd = pageText.find('<', head.size());
    require(titleEnd != std::string_view::npos && pageText.substr(titleEnd).starts_with(bodyStart),
            "the title holds no markup");
    const std::string_view shownTitle = pageText.substr(head.size(), titleEnd - head.size());
    require(isAscii(pageText), "the page holds no byte above 0x7F");
    require(unescaped(shownTitle) == titleCharacters(title), "the title, unescaped, is the playlist path's characters");
    const std::size_t bodyFrom = titleEnd + bodyStart.size();
    require(pageText.ends_with(tail) == complete, "the page ends with the tail when, and only when, it is complete");
    const std::size_t tailSize = complete ? tail.size() : 0;
    require(pageText.size() >= bodyFrom + tailSize, "head and tail do not overlap");
    const std::string_view body = pageText.substr(bodyFrom, pageText.size() - bodyFrom - tailSize);

    static std::vector<std::string_view> entries;
    static std::vector<std::string_view> echoLines;
    split(body, lineBreak, entries);
    split(echoText, "\n", echoLines);
    require(entries.size() == echoLines.size(), "one <br> per echo line");
    require(playlist2html::isValidUtf8(echoText), "the echo is valid UTF-8");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        require(unescaped(entries[i]) == echoLines[i], "each entry unescaped equals its echo line");
        require(echoLines[i].find_first_of("\r\n") == std::string_view::npos, "no entry holds CR or LF");
        require(playlist2html::withoutBlanksAround(echoLines[i]) == echoLines[i], "no entry has blanks around it");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto [title, playlistBytes, codePageAsked, playlistName] = fuzzInput(data, size);
    requireScansAgree(playlistBytes);

    static std::string pageText;
    static std::string echoText;
    FuzzStreams streams(playlistBytes, pageText, echoText);
    bool complete = true;
    const standIn::Encodings encodings;
    try {
        playlist2html::convertStream(streams.playlist, title, streams.page, streams.echo,
                                     {.declaredEncodings = codePageAsked ? nullptr : &encodings, .playlistName = playlistName});
    } catch (const playlist2html::Failure& failure) {
        // Only a binary file, a text that names no tracks, XML or JSON not well-formed, an XML document in an
        // encoding the host cannot read (before anything is written), or a library without the playlist asked for
        // (which writes no entry) fails here.
        const bool encoding = failure.code == playlist2html::FailureCode::codePageNotSupported;
        const bool notFound = failure.code == playlist2html::FailureCode::playlistNotFound;
        require(failure.code == playlist2html::FailureCode::cannotRead || encoding || notFound, "a failure is a read failure");
        require(!encoding || pageText.empty(), "an encoding the host cannot read leaves the page alone");
        require(!notFound || echoText.empty(), "a playlist not found echoes nothing");
        complete = false;
    }

    requirePageAndEcho(title, pageText, echoText, complete);
    return 0;
}
