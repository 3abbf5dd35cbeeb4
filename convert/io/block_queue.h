#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace playlist2html {

// Blocks handed between two threads: the filler fills empty blocks and puts
// them full, and the taker takes them in that order and gives each back
// empty once it is done with it. A block is touched only by the side that
// holds it. Either side may fail; the first failure is kept for the other to
// see, as a value, when it next looks.
template <typename Block>
class BlockQueue {
public:
    // Room for `blocks` on either side is made here, so that no hand-over
    // runs out of memory halfway.
    explicit BlockQueue(std::size_t blocks)
    {
        full_.reserve(blocks);
        empty_.reserve(blocks);
    }

    BlockQueue(const BlockQueue&) = delete;
    BlockQueue& operator=(const BlockQueue&) = delete;

    // Adds a block for the filler to fill.
    void addEmpty(Block block) { add(empty_, std::move(block)); }

    // The filler's side. An empty block, waiting for one; nothing once the
    // queue is stopped.
    std::optional<Block> takeEmpty()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !empty_.empty() || stopped_; });
        if (stopped_) {
            return std::nullopt;
        }
        return popEmpty();
    }

    // An empty block when one is there; nothing, without waiting, else.
    std::optional<Block> takeEmptyIfThere()
    {
        const std::lock_guard lock(mutex_);
        if (empty_.empty()) {
            return std::nullopt;
        }
        return popEmpty();
    }

    void putFull(Block block) { add(full_, std::move(block)); }

    // The taker's side. The next full block, waiting for one; nothing once
    // the queue is stopped and every full block is taken.
    std::optional<Block> takeFull()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !full_.empty() || stopped_; });
        if (full_.empty()) {
            return std::nullopt;
        }
        Block block = std::move(full_.front());
        full_.erase(full_.begin());
        taken_ = true;
        return block;
    }

    void giveBack(Block block) { add(empty_, std::move(block), true); }

    // Returns once every block put full is taken and given back.
    void waitUntilAllTaken()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return full_.empty() && !taken_; });
    }

    // Stops both sides' waits: see takeEmpty and takeFull.
    void stop()
    {
        {
            const std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        changed_.notify_all();
    }

    // Empty again, and going, for another pair of threads. Nothing may wait
    // on it meanwhile.
    void reset()
    {
        const std::lock_guard lock(mutex_);
        full_.clear();
        empty_.clear();
        taken_ = false;
        stopped_ = false;
        failed_ = false;
        failure_ = {};
    }

    // Keeps `error` unless a failure is kept already.
    void fail(std::error_code error)
    {
        const std::lock_guard lock(mutex_);
        if (!failed_.load(std::memory_order_relaxed)) {
            failure_ = error;
            failed_.store(true, std::memory_order_release);
        }
    }

    // Whether either side failed, told without a lock, so often asked.
    bool failed() const { return failed_.load(std::memory_order_acquire); }

    std::error_code failure() const
    {
        const std::lock_guard lock(mutex_);
        return failure_;
    }

private:
    // Adds `block` to `blocks`, given back by the taker or not, and wakes
    // whichever side waits for it.
    void add(std::vector<Block>& blocks, Block block, bool givenBack = false)
    {
        {
            const std::lock_guard lock(mutex_);
            blocks.push_back(std::move(block));
            taken_ = taken_ && !givenBack;
        }
        changed_.notify_all();
    }

    Block popEmpty()
    {
        Block block = std::move(empty_.back());
        empty_.pop_back();
        return block;
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Block> full_;   // in the order put
    std::vector<Block> empty_;
    bool taken_ = false;  // the taker holds a block it has not given back
    bool stopped_ = false;
    std::atomic<bool> failed_ = false;
    std::error_code failure_;
};

}  // namespace playlist2html
