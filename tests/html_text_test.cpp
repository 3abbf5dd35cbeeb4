#include "escaping_reference.h"
#include "io/output_buffer.h"
#include "page/html_text.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using playlist2html::appendHtmlText;
using playlist2html::OutputBuffer;

std::string written(const std::u32string& text)
{
    std::string utf8;
    for (const char32_t c : text) {
        playlist2html::appendUtf8(utf8, c);
    }
    std::stringbuf target;
    OutputBuffer out(target);
    EXPECT_TRUE(appendHtmlText(out, utf8));
    out.flush();
    return target.str();
}

// ASCII runs are escaped a block at a time, and each character outside ASCII
// becomes its reference: every ASCII byte and characters of every UTF-8
// length must come out right at every offset of a block and of its tail,
// alone and next to a markup byte.
TEST(HtmlText, EveryCharacterAtEveryOffset)
{
    std::u32string characters;
    for (char32_t c = 0; c < 0x80; ++c) {
        characters += c;
    }
    characters += U"\u0080\u00A0\u00FF\u0100\u07FF\u0800\u2019\uFFFD\uFFFF\U00010000\U0001F3B9\U0010FFFF";
    for (std::size_t length = 1; length <= 36; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            for (const char32_t c : characters) {
                std::u32string text(length, U'a');
                text[at] = c;
                ASSERT_EQ(written(text), referencedOneCharacterAtATime(text)) << "U+" << std::hex << unsigned(c) << " at " << at << " of " << length;
                text[length - 1 - (length - 1 - at) / 2] = U'"';  // a markup byte at or after it
                text[(length - 1) / 3] = U'\u00E9';             // and a character outside ASCII
                ASSERT_EQ(written(text), referencedOneCharacterAtATime(text)) << "U+" << std::hex << unsigned(c) << " at " << at << " of " << length;
            }
        }
    }
}

// A text that is not UTF-8 is refused whole, whatever came before the bytes
// that make it so: the page writer then reads it in the legacy code page.
TEST(HtmlText, TextThatIsNotUtf8IsRefusedWithNothingWritten)
{
    const std::string notUtf8[] = {"\x80", "\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                                   "\xF5\x80\x80\x80", "\xFF", "\xC3\xA9\xE9"};
    for (const std::string& bad : notUtf8) {
        for (const std::size_t before : {0U, 1U, 15U, 16U, 40U}) {
            std::stringbuf target;
            OutputBuffer out(target);
            out.append("kept");
            EXPECT_FALSE(appendHtmlText(out, std::string(before, '&') + "\xC3\xA9" + bad + "z")) << before;
            out.flush();
            EXPECT_EQ(target.str(), "kept") << before;
        }
    }
}

}  // namespace
