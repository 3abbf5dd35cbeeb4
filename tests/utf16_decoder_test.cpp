#include "io/byte_sources.h"
#include "playlist_conversion.h"
#include "text/utf16_decoder.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <sstream>
#include <string>

namespace {

using playlist2html::ByteOrder;
using playlist2html::StreamSource;
using playlist2html::Utf16Decoder;

// The bytes of `units` in the given order.
std::string utf16(const std::u16string& units, ByteOrder order)
{
    std::string bytes;
    for (const char16_t unit : units) {
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        bytes += order == ByteOrder::littleEndian ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

// Decodes all of `bytes`, asking for `step` bytes at a time.
std::string decoded(const std::string& bytes, ByteOrder order, std::size_t step = 4096)
{
    std::istringstream input(bytes);
    StreamSource source(input);
    Utf16Decoder decoder(source, order);
    std::string text;
    std::string block(step, '\0');
    for (std::size_t got; (got = decoder.read(block.data(), step)) > 0;) {
        text.append(block, 0, got);
        if (got < step) {
            break;
        }
    }
    return text;
}

struct DecodeCase {
    const char* what;
    std::u16string units;
    std::string text;
};

TEST(Utf16Decoder, Characters)
{
    const DecodeCase cases[] = {
        {"ASCII", u"abc", "abc"},
        {"two-byte UTF-8", u"Bj\u00F6rk", "Bj\xC3\xB6rk"},
        {"Cyrillic", u"\u0421\u0431", "\xD0\xA1\xD0\xB1"},
        {"three-byte UTF-8", u"\u6B4C\uFFFD", "\xE6\xAD\x8C\xEF\xBF\xBD"},
        {"a surrogate pair is one character", u"\U0001F3B9!", "\xF0\x9F\x8E\xB9!"},
        {"a lone high surrogate", std::u16string{0xD83C, u'a'}, "\xEF\xBF\xBD" "a"},
        {"a high surrogate at the end", std::u16string{u'a', 0xD83C}, "a\xEF\xBF\xBD"},
        {"two high surrogates", std::u16string{0xD83C, 0xD83C, 0xDFB9}, "\xEF\xBF\xBD\xF0\x9F\x8E\xB9"},
        {"a lone low surrogate", std::u16string{0xDFB9, u'a'}, "\xEF\xBF\xBD" "a"},
        {"NUL and Ctrl-Z pass", std::u16string{0, 0x1A}, std::string("\0\x1A", 2)},
    };
    for (const ByteOrder order : {ByteOrder::littleEndian, ByteOrder::bigEndian}) {
        for (const DecodeCase& c : cases) {
            // Asked for a byte at a time too, so that each character is handed out in parts.
            for (const std::size_t step : {1, 2, 3, 5, 4096}) {
                EXPECT_EQ(decoded(utf16(c.units, order), order, step), c.text) << c.what << ", step " << step;
            }
        }
    }
}

TEST(Utf16Decoder, AnOddLastByteIsReplaced)
{
    EXPECT_EQ(decoded(utf16(u"ab", ByteOrder::littleEndian) + "c", ByteOrder::littleEndian), "ab\xEF\xBF\xBD");
    EXPECT_EQ(decoded(utf16(std::u16string{0xD83C}, ByteOrder::bigEndian) + "x", ByteOrder::bigEndian),
              "\xEF\xBF\xBD\xEF\xBF\xBD");
}

// A pair, a line end or an odd byte that falls across the decoder's block
// boundary, at every offset.
TEST(Utf16Decoder, SplitAcrossTheReadBoundary)
{
    const std::size_t unitsInBlock = Utf16Decoder::blockSize / 2;
    for (std::size_t shift = 0; shift < 6; ++shift) {
        const std::u16string filler(unitsInBlock - shift, u'a');
        const std::u16string tail = u"\U0001F3B9\r\nx";
        const std::string text = decoded(utf16(filler + tail, ByteOrder::littleEndian) + "z", ByteOrder::littleEndian);
        EXPECT_EQ(text, std::string(filler.size(), 'a') + "\xF0\x9F\x8E\xB9\r\nx\xEF\xBF\xBD") << "shift " << shift;
    }
}

// The decoder's meaning, a unit at a time.
std::string decodedOneByOne(const std::u16string& units)
{
    std::string text;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        const bool paired = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                            units[i + 1] <= 0xDFFF;
        if (paired) {
            playlist2html::appendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (units[++i] - 0xDC00));
        } else {
            playlist2html::appendUtf8(text, unit >= 0xD800 && unit <= 0xDFFF ? 0xFFFD : unit);
        }
    }
    return text;
}

// Runs of letters of every length in every script, mixed with ASCII and
// surrogates, read in parts of every size that cut characters apart.
TEST(Utf16Decoder, RunsDecodeLikeOneUnitAtATime)
{
    const char16_t kinds[][2] = {{u'a', u'~'}, {0x80, 0x7FF}, {0x800, 0xD7FF}, {0xE000, 0xFFFF}, {0xD800, 0xDFFF}};
    std::mt19937 random(24);
    for (int round = 0; round < 200; ++round) {
        std::u16string units;
        while (units.size() < 300) {
            const auto& [low, high] = kinds[random() % std::size(kinds)];
            for (std::size_t run = random() % 40; run > 0; --run) {
                units += static_cast<char16_t>(low + random() % (high - low + 1));
            }
        }
        for (const ByteOrder order : {ByteOrder::littleEndian, ByteOrder::bigEndian}) {
            for (const std::size_t step : {1, 2, 3, 4, 7, 64, 4096}) {
                EXPECT_EQ(decoded(utf16(units, order), order, step), decodedOneByOne(units)) << round << ", " << step;
            }
        }
    }
}

// End to end: the text is decoded, then read by the rules for any playlist.
TEST(Utf16Decoder, PlaylistsInUtf16)
{
    const std::u16string playlist = u"\uFEFF#EXTM3U\r\n#EXTINF:1,\u0421\u0431\u043E\u0440\u043D\u0438\u043A \U0001F3B9\r\n"
                                    u"a.mp3\r\nD:\\\u041C\u0443\u0437\u044B\u043A\u0430\\\u0414\u0430.mp3\r\n\x1A"
                                    u"after.mp3\r\n";
    const std::string echo = "\xD0\xA1\xD0\xB1\xD0\xBE\xD1\x80\xD0\xBD\xD0\xB8\xD0\xBA \xF0\x9F\x8E\xB9\n"
                             "\xD0\x94\xD0\xB0\n";
    for (const auto& [order, mark] : {std::pair{ByteOrder::littleEndian, "little-endian"}, std::pair{ByteOrder::bigEndian, "big-endian"}}) {
        std::istringstream input(utf16(playlist, order));
        std::ostringstream page;
        std::ostringstream echoed;
        playlist2html::convertStream(input, "list.m3u", page, echoed);
        EXPECT_EQ(echoed.str(), echo) << mark;
        EXPECT_EQ(page.str().find('\0'), std::string::npos) << mark;
    }
    std::istringstream pls(utf16(u"\uFEFF[playlist]\r\nFile1=http://radio.example/\u00E9\r\n", ByteOrder::littleEndian));
    std::ostringstream page;
    std::ostringstream echoed;
    playlist2html::convertStream(pls, "list.pls", page, echoed);
    EXPECT_EQ(echoed.str(), "http://radio.example/\xC3\xA9\n");
}

}  // namespace
