#include "console/console_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using playlist2html::consoleBlockLength;

// An emoji is two UTF-16 units; wherever it falls, each block holds it whole
// or not at all.
TEST(ConsoleBlocks, NeverSplitASurrogatePair)
{
    constexpr std::size_t limit = 8;
    const std::u16string emoji = u"\U0001F3B9";
    for (std::size_t before = 0; before <= 2 * limit; ++before) {
        std::u16string text = std::u16string(before, u'a') + emoji + u"bcd";
        std::u16string rejoined;
        for (std::u16string_view rest = text; !rest.empty();) {
            const std::size_t length = consoleBlockLength(rest, limit);
            ASSERT_GT(length, 0U);
            ASSERT_LE(length, limit);
            const char16_t last = rest[length - 1];
            EXPECT_FALSE(last >= 0xD800 && last <= 0xDBFF) << "emoji after " << before << " units";
            rejoined += rest.substr(0, length);
            rest.remove_prefix(length);
        }
        EXPECT_EQ(rejoined, text);
    }
}

TEST(ConsoleBlocks, ShortTextIsOneBlock)
{
    for (const std::size_t length : {3, 8, 9}) {
        const std::u16string text(length, u'a');
        EXPECT_EQ(consoleBlockLength(std::u16string_view(text), 8), std::min<std::size_t>(length, 8));
    }
}

}  // namespace
