#include "escaping_reference.h"
#include "html_text.h"
#include "output_buffer.h"
#include "utf8.h"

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
    appendHtmlText(out, utf8);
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

}  // namespace
