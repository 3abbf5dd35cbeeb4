#include "escaping_reference.h"
#include "scan/byte_scan.h"
#include "text/utf8.h"
#include "utf8_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>

namespace {

using Scan = const char* (*)(const char*, const char*);

struct ScanPair {
    const char* what;
    Scan active;
    Scan portable;
    Scan reference;
};

const char* firstOf(const char* from, const char* to, std::string_view wanted)
{
    for (; from != to; ++from) {
        if (wanted.find(*from) != std::string_view::npos) {
            return from;
        }
    }
    return to;
}

// Where a path's file name starts, a byte at a time from the end.
const char* afterLastSeparator(const char* from, const char* to)
{
    while (to != from && to[-1] != '/' && to[-1] != '\\') {
        --to;
    }
    return to;
}

const ScanPair scans[] = {
    {"file name", playlist2html::findFileName, playlist2html::portable::findFileName, afterLastSeparator},
    {"line end", playlist2html::findLineEndOrCtrlZ, playlist2html::portable::findLineEndOrCtrlZ,
     [](const char* f, const char* t) { return firstOf(f, t, "\r\n\x1A"); }},
    {"no letter", playlist2html::findNonLetter, playlist2html::portable::findNonLetter,
     [](const char* f, const char* t) {
         return std::find_if(f, t, [](char c) { return !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'); });
     }},
    {"non-ASCII", playlist2html::findNonAscii, playlist2html::portable::findNonAscii,
     [](const char* f, const char* t) {
         return std::find_if(f, t, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
     }},
    {"less-than", playlist2html::findLessThan, playlist2html::portable::findLessThan,
     [](const char* f, const char* t) { return firstOf(f, t, "<"); }},
    {"angle bracket", playlist2html::findAngleBracket, playlist2html::portable::findAngleBracket,
     [](const char* f, const char* t) { return firstOf(f, t, "<>"); }},
    {"angle bracket, ampersand or non-ASCII", playlist2html::findAngleBracketAmpersandOrNonAscii,
     playlist2html::portable::findAngleBracketAmpersandOrNonAscii,
     [](const char* f, const char* t) {
         return std::find_if(f, t, [](char c) { return c == '<' || c == '>' || c == '&' || static_cast<unsigned char>(c) >= 0x80; });
     }},
    {"comma or quote", playlist2html::findCommaOrQuote, playlist2html::portable::findCommaOrQuote,
     [](const char* f, const char* t) { return firstOf(f, t, ",\""); }},
    {"quote or less-than", playlist2html::findQuoteOrLessThan, playlist2html::portable::findQuoteOrLessThan,
     [](const char* f, const char* t) { return firstOf(f, t, "\"'<"); }},
};

using Escape = playlist2html::Escaped (*)(const char*, const char*, char*);

using EscapeAndCopy = playlist2html::EscapedAndCopied (*)(const char*, const char*, char*, char*);

// What an escaping wrote, and how far it read.
struct Written {
    std::size_t read;
    std::string escaped;
    std::string copied;
};

Written escaped(Escape escape, const char* from, const char* to)
{
    std::string out(playlist2html::escapeRoom(static_cast<std::size_t>(to - from)), '\0');
    const playlist2html::Escaped ends = escape(from, to, out.data());
    out.resize(static_cast<std::size_t>(ends.escaped - out.data()));
    return {static_cast<std::size_t>(ends.read - from), out, {}};
}

Written escapedAndCopied(EscapeAndCopy escapeAndCopy, const char* from, const char* to)
{
    const auto size = static_cast<std::size_t>(to - from);
    std::string escaped(playlist2html::escapeRoom(size), '\0');
    std::string copied(playlist2html::copyRoom(size), '\0');
    const auto ends = escapeAndCopy(from, to, escaped.data(), copied.data());
    escaped.resize(static_cast<std::size_t>(ends.escaped - escaped.data()));
    copied.resize(static_cast<std::size_t>(ends.copied - copied.data()));
    return {copied.size(), escaped, copied};
}

// An escaping reads a text whole when it is ASCII, and else stops at most a
// block (sixteen bytes) before its first byte outside ASCII; what it wrote is
// the escaping of what it read.
void expectEscapedUpToNonAscii(const Written& written, std::string_view text, bool copying, const char* what)
{
    const auto nonAscii = static_cast<std::size_t>(
        std::find_if(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }) -
        text.begin());
    ASSERT_LE(written.read, nonAscii) << what;
    ASSERT_EQ(written.read == text.size(), nonAscii == text.size()) << what;
    ASSERT_LT(nonAscii - written.read, 16U) << what;
    ASSERT_EQ(written.escaped, escapedOneByteAtATime(text.substr(0, written.read))) << what;
    if (copying) {
        ASSERT_EQ(written.copied, text.substr(0, written.read)) << what;
    }
}

std::uint64_t lineEndsOneByteAtATime(const char* at)
{
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < playlist2html::lineEndMaskSize; ++i) {
        mask |= std::uint64_t{firstOf(at + i, at + i + 1, "\r\n\x1A") == at + i} << i;
    }
    return mask;
}

// Every scan in use, and the portable one, against a byte-at-a-time search:
// on random bytes from the ones that matter and their near neighbours, at
// every start and end around the block and word sizes.
TEST(ByteScan, EveryPathFindsWhatTheReferenceFinds)
{
    const std::string alphabet =
        std::string("\r\n\x1A,\"&<>=#aZ@A[`{z_: \t/\\\x0C\x0E\x24\x3D\x7F\x80\x8F\x90\x9F\xA0\xA2\xA6\xBC\xBE\xBF"
                    "\xC0\xC1\xC2\xDA\xDF\xE0\xE1\xED\xEF\xF0\xF4\xF5\xFA\xFF") +
        '\0';
    std::mt19937 random(2026);
    for (int round = 0; round < 400; ++round) {
        const std::size_t length = random() % 100;
        std::string bytes(length, 'a');
        // Mostly plain text, as playlists are; any bytes; or markup in ASCII
        // so dense that whole blocks are escaped a byte at a time.
        const int kind = round % 3;
        const std::string_view denseMarkup = "&<>\"a=z ";
        for (char& c : bytes) {
            if (kind == 1 || (kind == 0 && random() % 16 == 0)) {
                c = alphabet[random() % alphabet.size()];
            } else if (kind == 2) {
                c = denseMarkup[random() % denseMarkup.size()];
            }
        }
        const char* const data = bytes.data();
        for (std::size_t at = 0; at + playlist2html::lineEndMaskSize <= length; ++at) {
            const std::uint64_t expected = lineEndsOneByteAtATime(data + at);
            ASSERT_EQ(playlist2html::portable::lineEndMask(data + at), expected) << "line end mask portable";
            ASSERT_EQ(playlist2html::lineEndMask(data + at), expected) << "line end mask in use";
        }
        for (std::size_t from = 0; from <= length; ++from) {
            for (std::size_t to = from; to <= length; ++to) {
                for (const ScanPair& scan : scans) {
                    const char* const expected = scan.reference(data + from, data + to);
                    ASSERT_EQ(scan.portable(data + from, data + to), expected) << scan.what << " portable";
                    ASSERT_EQ(scan.active(data + from, data + to), expected) << scan.what << " in use";
                }
                const std::string_view text(data + from, to - from);
                expectEscapedUpToNonAscii(escaped(playlist2html::portable::escapeMarkup, data + from, data + to), text,
                                          false, "escaped, portable");
                expectEscapedUpToNonAscii(escaped(playlist2html::escapeMarkup, data + from, data + to), text, false,
                                          "escaped, in use");
                expectEscapedUpToNonAscii(
                    escapedAndCopied(playlist2html::portable::escapeAndCopy, data + from, data + to), text, true,
                    "escaped and copied, portable");
                expectEscapedUpToNonAscii(escapedAndCopied(playlist2html::escapeAndCopy, data + from, data + to), text,
                                          true, "escaped and copied, in use");
                const auto quotes = static_cast<std::size_t>(std::count(text.begin(), text.end(), '"'));
                ASSERT_EQ(playlist2html::portable::countQuotes(data + from, data + to), quotes) << "quotes portable";
                ASSERT_EQ(playlist2html::countQuotes(data + from, data + to), quotes) << "quotes in use";
                const bool utf8 = isUtf8OneByteAtATime(text);
                ASSERT_EQ(playlist2html::isValidUtf8(text, playlist2html::portable::findNonAscii), utf8) << "UTF-8, portable";
                ASSERT_EQ(playlist2html::isValidUtf8(text), utf8) << "UTF-8, in use";
            }
        }
    }
}

std::size_t narrowedOneUnitAtATime(const std::string& bytes, playlist2html::ByteOrder order, std::string& out)
{
    std::size_t units = 0;
    for (; 2 * units + 1 < bytes.size(); ++units) {
        const auto first = static_cast<unsigned char>(bytes[2 * units]);
        const auto second = static_cast<unsigned char>(bytes[2 * units + 1]);
        const unsigned unit = order == playlist2html::ByteOrder::bigEndian ? first << 8 | second : second << 8 | first;
        if (unit >= 0x80) {
            break;
        }
        out += static_cast<char>(unit);
    }
    return units;
}

// ASCII runs of every length up to past two blocks, ended by units whose
// high or low byte alone leaves ASCII, in both byte orders.
TEST(ByteScan, AsciiUnitsNarrowLikeTheReference)
{
    using playlist2html::ByteOrder;
    using Narrow = std::size_t (*)(const char*, std::size_t, ByteOrder, char*);
    const Narrow paths[] = {playlist2html::narrowAsciiUnits, playlist2html::portable::narrowAsciiUnits};
    const std::string enders[] = {std::string("\x80\x00", 2), std::string("\x00\x01", 2), std::string("\xFF\xFF", 2),
                                  std::string("\x7F\x00", 2)};
    std::mt19937 random(16);
    for (const ByteOrder order : {ByteOrder::littleEndian, ByteOrder::bigEndian}) {
        for (std::size_t run = 0; run < 40; ++run) {
            for (const std::string& ender : enders) {
                std::string bytes;
                for (std::size_t i = 0; i < run; ++i) {
                    const char ascii = static_cast<char>(random() % 0x80);
                    bytes += order == ByteOrder::bigEndian ? std::string{'\0', ascii} : std::string{ascii, '\0'};
                }
                bytes += ender + std::string("a\0b\0", 4);
                std::string expected;
                const std::size_t expectedUnits = narrowedOneUnitAtATime(bytes, order, expected);
                for (const Narrow narrow : paths) {
                    std::string out(bytes.size(), '\0');
                    const std::size_t units = narrow(bytes.data(), bytes.size() / 2, order, out.data());
                    ASSERT_EQ(units, expectedUnits) << run;
                    ASSERT_EQ(out.substr(0, units), expected) << run;
                }
            }
        }
    }
}

}  // namespace
