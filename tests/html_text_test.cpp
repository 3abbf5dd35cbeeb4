#include "escaping_reference.h"
#include "html_text.h"
#include "output_buffer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using playlist2html::appendHtmlText;
using playlist2html::OutputBuffer;

std::string escaped(const std::string& text)
{
    std::stringbuf target;
    OutputBuffer out(target);
    appendHtmlText(out, text);
    out.flush();
    return target.str();
}

// Text is escaped a word at a time, with the tail taken from the last word:
// every byte value must come out right at every offset of a word and of its
// tail, alone and next to a markup byte.
TEST(HtmlText, EveryByteAtEveryOffset)
{
    for (std::size_t length = 1; length <= 20; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            for (int value = 0; value < 256; ++value) {
                std::string text(length, 'a');
                text[at] = static_cast<char>(value);
                ASSERT_EQ(escaped(text), escapedOneByteAtATime(text)) << "byte " << value << " at " << at << " of " << length;
                text[length - 1 - (length - 1 - at) / 2] = '"';  // a markup byte at or after it
                ASSERT_EQ(escaped(text), escapedOneByteAtATime(text)) << "byte " << value << " at " << at << " of " << length;
            }
        }
    }
}

}  // namespace
