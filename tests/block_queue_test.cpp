#include "io/block_queue.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using playlist2html::BlockQueue;

struct Block {
    std::size_t number = 0;
    std::vector<std::size_t> bytes;  // filled with the number, so that a block touched by both sides shows
};

// Blocks go from a filler thread to a taker in the order filled, each whole,
// with only the few blocks of the queue going round; the taker's failure,
// and the filler's, reach the other side as the value it was.
TEST(BlockQueue, HandsEveryBlockOverInOrderAndAFailureBack)
{
    struct Case {
        const char* what;
        std::size_t blocks;    // going round
        std::size_t handed;    // filled in all
        std::size_t takerFailsAt;   // past `handed`: never
        std::size_t fillerFailsAt;  // past `handed`: never
    };
    const std::size_t never = SIZE_MAX;
    const Case cases[] = {
        {"none handed", 3, 0, never, never},
        {"one block going round", 1, 500, never, never},
        {"three blocks going round", 3, 5000, never, never},
        {"the taker fails", 3, 2000, 700, never},
        {"the filler fails", 3, 2000, never, 900},
        {"both fail: the first failure is kept", 3, 2000, 100, 1500},
    };
    const std::error_code takerError = std::make_error_code(std::errc::no_space_on_device);
    const std::error_code fillerError = std::make_error_code(std::errc::io_error);
    for (const Case& c : cases) {
        BlockQueue<Block> queue(c.blocks);
        for (std::size_t i = 0; i < c.blocks; ++i) {
            queue.addEmpty(Block{});
        }
        bool fillerSawTakersFailure = false;
        std::thread filler([&] {
            for (std::size_t number = 0; number < c.handed; ++number) {
                std::optional<Block> block = queue.takeEmpty();
                if (!block) {
                    ADD_FAILURE() << c.what << ": no empty block";
                    break;
                }
                block->number = number;
                block->bytes.assign(64, number);
                if (number == c.fillerFailsAt) {
                    queue.fail(fillerError);
                }
                queue.putFull(std::move(*block));
            }
            queue.waitUntilAllTaken();
            fillerSawTakersFailure = queue.failed();
            queue.stop();
        });
        std::size_t taken = 0;
        bool inOrder = true;
        bool whole = true;
        while (std::optional<Block> block = queue.takeFull()) {
            inOrder = inOrder && block->number == taken;
            whole = whole && block->bytes == std::vector<std::size_t>(64, block->number);
            if (taken == c.takerFailsAt) {
                queue.fail(takerError);
            }
            ++taken;
            queue.giveBack(std::move(*block));
        }
        filler.join();
        EXPECT_EQ(taken, c.handed) << c.what;
        EXPECT_TRUE(inOrder) << c.what;
        EXPECT_TRUE(whole) << c.what;
        const bool fails = c.takerFailsAt < c.handed || c.fillerFailsAt < c.handed;
        EXPECT_EQ(queue.failed(), fails) << c.what;
        EXPECT_EQ(fillerSawTakersFailure, fails) << c.what;
        const std::error_code first = c.takerFailsAt < c.fillerFailsAt ? takerError : fillerError;
        EXPECT_EQ(queue.failure(), fails ? first : std::error_code()) << c.what;
    }
}

// A stopped queue hands out no empty block, and the full ones still there
// before it says there are none.
TEST(BlockQueue, AStoppedQueueHandsOutWhatIsFullAndNothingMore)
{
    BlockQueue<Block> queue(3);
    queue.addEmpty(Block{7, {}});
    queue.putFull(Block{1, {}});
    queue.putFull(Block{2, {}});
    queue.stop();
    EXPECT_FALSE(queue.takeEmpty().has_value());
    EXPECT_EQ(queue.takeFull()->number, 1U);
    EXPECT_EQ(queue.takeFull()->number, 2U);
    EXPECT_FALSE(queue.takeFull().has_value());
    queue.reset();
    EXPECT_FALSE(queue.takeEmptyIfThere().has_value()) << "reset empties it";
    queue.addEmpty(Block{8, {}});
    EXPECT_EQ(queue.takeEmpty()->number, 8U) << "and it goes again";
}

}  // namespace
