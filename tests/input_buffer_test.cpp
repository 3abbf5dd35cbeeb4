#include "io/input_buffer.h"

#include "io/byte_sources.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t firstBlock = 4096;
constexpr std::size_t largeBlock = 256 * 1024;

// A source that came short of the first read needs no large block to tell
// its end: the next read lands in the room left (where the first read's bytes
// start in the block depends on its address, so none of these comes near its
// end). One that filled the first
// read is read on in large blocks. Either way every byte is read, once.
TEST(InputBuffer, GrowsForLargeReadsOnlyAfterAFullRead)
{
    struct Case {
        std::size_t size;
        std::size_t capacity;  // after the block is reserved for large reads
    };
    for (const auto [size, capacity] : {Case{0, firstBlock}, Case{100, firstBlock}, Case{firstBlock / 2, firstBlock},
                                        Case{firstBlock, largeBlock}, Case{3 * firstBlock, largeBlock}}) {
        const std::string data(size, 'a');
        std::istringstream input(data);
        playlist2html::StreamSource source(input);
        playlist2html::InputBuffer buffer(source, firstBlock, "a line");
        std::size_t from = buffer.refill(0);
        buffer.reserve(largeBlock);
        EXPECT_EQ(buffer.capacity(), capacity) << size;
        while (!buffer.exhausted()) {
            from = buffer.refill(from);
        }
        EXPECT_EQ(std::string_view(buffer.data() + from, buffer.end() - from), data) << size;
    }
}

}  // namespace
