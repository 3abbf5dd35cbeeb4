#include "text/utf8.h"
#include "utf8_reference.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using playlist2html::decodeUtf8;
using Kind = playlist2html::DecodedUtf8::Kind;

struct DecodeCase {
    const char* what;
    std::string bytes;
    Kind kind;
    char32_t value;  // of a character
    std::size_t length;
};

TEST(Utf8, DecodesTheFirstCharacterOrSaysWhyNot)
{
    const DecodeCase cases[] = {
        {"ASCII", "a\xC3", Kind::character, 'a', 1},
        {"two bytes, then more", "\xC3\xA9z", Kind::character, 0xE9, 2},
        {"three bytes", "\xE2\x82\xAC", Kind::character, 0x20AC, 3},
        {"four bytes, the last character", "\xF4\x8F\xBF\xBF", Kind::character, 0x10FFFF, 4},
        {"no bytes", "", Kind::cutShort, 0, 0},
        {"a lead alone", "\xE2", Kind::cutShort, 0, 0},
        {"three bytes of four", "\xF0\x9F\x8E", Kind::cutShort, 0, 0},
        {"a stray continuation byte", "\x80", Kind::notUtf8, 0, 0},
        {"a lead cut short by ASCII", "\xE2\x82" "a", Kind::notUtf8, 0, 0},
        {"a lead of an overlong form, alone", "\xC0", Kind::notUtf8, 0, 0},
        {"the start of an overlong three", "\xE0\x80", Kind::notUtf8, 0, 0},
        {"the start of a surrogate", "\xED\xA0", Kind::notUtf8, 0, 0},
        {"the start of a value past U+10FFFF", "\xF4\x90", Kind::notUtf8, 0, 0},
        {"a lead past F4", "\xF5\x80\x80\x80", Kind::notUtf8, 0, 0},
    };
    for (const DecodeCase& c : cases) {
        const playlist2html::DecodedUtf8 decoded = decodeUtf8(c.bytes);
        EXPECT_EQ(decoded.kind, c.kind) << c.what;
        if (c.kind == Kind::character) {
            EXPECT_EQ(decoded.value, c.value) << c.what;
            EXPECT_EQ(decoded.length, c.length) << c.what;
        }
    }
}

// The length of the character `text` begins with, by the standard's table:
// the shortest start of it that is UTF-8; 0 when none is.
std::size_t firstCharacterLength(std::string_view text)
{
    for (std::size_t length = 1; length <= std::min<std::size_t>(4, text.size()); ++length) {
        if (isUtf8OneByteAtATime(text.substr(0, length))) {
            return length;
        }
    }
    return 0;
}

// Whether continuation bytes after `text` can make its first character whole.
bool isCutCharacter(const std::string& text)
{
    for (std::size_t more = 1; text.size() + more <= 4; ++more) {
        for (const char next : {'\x80', '\x8F', '\x90', '\x9F', '\xA0', '\xBF'}) {
            const std::string longer = text + next + std::string(more - 1, '\x80');
            if (firstCharacterLength(longer) == longer.size()) {
                return true;
            }
        }
    }
    return false;
}

// Every text of up to four bytes from those at the edges of the ranges the
// standard's table gives: a character, a character cut short, or no UTF-8,
// as the table has it.
TEST(Utf8, EveryShortTextIsToldAsTheStandardsTableHasIt)
{
    const std::string_view edges("\x00\x41\x7F\x80\x8F\x90\x9F\xA0\xBF\xC0\xC1\xC2\xDF\xE0\xE1\xEC\xED\xEE\xEF"
                                 "\xF0\xF1\xF3\xF4\xF5\xFF",
                                 25);
    std::string text;
    const auto check = [&] {
        const playlist2html::DecodedUtf8 decoded = decodeUtf8(text);
        const std::size_t length = firstCharacterLength(text);
        const Kind expected = length != 0 ? Kind::character : isCutCharacter(text) ? Kind::cutShort : Kind::notUtf8;
        ASSERT_EQ(decoded.kind, expected) << testing::PrintToString(text);
        if (expected == Kind::character) {
            ASSERT_EQ(decoded.length, length) << testing::PrintToString(text);
            std::string encoded;
            playlist2html::appendUtf8(encoded, decoded.value);
            ASSERT_EQ(encoded, text.substr(0, length)) << testing::PrintToString(text);
        }
    };
    const auto extend = [&](const auto& self, std::size_t size) -> void {
        for (const char byte : edges) {
            text.push_back(byte);
            check();
            if (size < 4) {
                self(self, size + 1);
            }
            text.pop_back();
        }
    };
    extend(extend, 1);
}

// Each start of a character's bytes waits for the rest: no character past
// ASCII is told from fewer bytes than it takes.
TEST(Utf8, EveryCharacterCutShortIsCutShort)
{
    for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        const playlist2html::Utf8 utf8 = playlist2html::encodeUtf8(c);
        const std::string_view bytes(utf8.bytes.data(), utf8.length);
        for (std::size_t size = 1; size < bytes.size(); ++size) {
            ASSERT_EQ(decodeUtf8(bytes.substr(0, size)).kind, Kind::cutShort) << static_cast<unsigned>(c) << " " << size;
        }
        const playlist2html::DecodedUtf8 whole = decodeUtf8(bytes);
        ASSERT_EQ(whole.kind, Kind::character) << static_cast<unsigned>(c);
        ASSERT_EQ(whole.value, c);
        ASSERT_EQ(whole.length, bytes.size());
    }
}

}  // namespace
