#include "io/read_ahead_source.h"

#include "io/growable_buffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace playlist2html {

ReadAheadSource::~ReadAheadSource()
{
    if (thread_.joinable()) {
        stopReadingAhead();
    }
}

std::size_t ReadAheadSource::read(char* into, std::size_t size)
{
    if (!thread_.joinable()) {
        return readDirectlyInto(into, size);
    }
    if (size >= largeRead) {
        return readLarge(into, size);
    }
    std::size_t copied = 0;
    while (copied < size) {
        if (taken_ == current_.size) {
            if (current_.last) {
                // The end, or a failure, shows once the bytes before it are
                // taken, as it did when read directly.
                failed_ = current_.failed;
                break;
            }
            takeNextBlock();
            continue;
        }
        const std::size_t part = std::min(size - copied, current_.size - taken_);
        std::memcpy(into + copied, current_.bytes + taken_, part);
        taken_ += part;
        copied += part;
    }
    return copied;
}

std::size_t ReadAheadSource::readDirectlyInto(char* into, std::size_t size)
{
    const std::size_t received = source_.read(into, size);
    failed_ = source_.failed();
    position_ += received;
    // None is the end: nothing is left to read ahead.
    if (readAhead_ == ReadAhead::yes && received != 0 && !failed_ && size < largeRead &&
        position_ - readDirectlySince_ >= readDirectly) {
        startReadingAhead();
    }
    return received;
}

// The bytes held first, then the rest straight from the source.
std::size_t ReadAheadSource::readLarge(char* into, std::size_t size)
{
    stopReadingAhead();
    std::size_t copied = 0;
    const auto copyRest = [&](const Block& block, std::size_t from) {
        if (block.size > from) {
            std::memcpy(into + copied, block.bytes + from, block.size - from);
            copied += block.size - from;
        }
        // A failure is always in the last block.
        failed_ = block.failed;
        return block.last;
    };
    bool ended = copyRest(current_, taken_);
    for (auto block = read_.begin(); !ended && block != read_.end(); ++block) {
        ended = copyRest(*block, 0);
    }
    read_.clear();
    free_.clear();
    current_ = Block{};
    taken_ = 0;
    readDirectlySince_ = position_;
    return ended ? copied : copied + readDirectlyInto(into + copied, size - copied);
}

void ReadAheadSource::startReadingAhead()
{
    // Made here, so that the thread never runs out of memory.
    read_.reserve(blocks);
    free_.reserve(blocks);
    for (std::size_t i = 0; i < blocks; ++i) {
        free_.push_back(Block{std::make_unique_for_overwrite<char[]>(blockSize + readAlignment)});
    }
    thread_ = std::thread([this] { readBlocks(); });
}

void ReadAheadSource::stopReadingAhead()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
    stopping_ = false;
}

void ReadAheadSource::takeNextBlock()
{
    std::unique_lock lock(mutex_);
    if (current_.storage != nullptr) {
        free_.push_back(std::move(current_));
        changed_.notify_all();
    }
    changed_.wait(lock, [this] { return !read_.empty(); });
    current_ = std::move(read_.front());
    read_.erase(read_.begin());
    taken_ = 0;
}

// The thread's work: a block into each free one in turn, until the data
// ends or a read fails, or the owner stops it.
void ReadAheadSource::readBlocks()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !free_.empty() || stopping_; });
        if (stopping_) {
            return;
        }
        Block block = std::move(free_.back());
        free_.pop_back();
        lock.unlock();
        readBlock(block);
        lock.lock();
        const bool last = block.last;
        read_.push_back(std::move(block));
        changed_.notify_all();
        if (last) {
            return;
        }
    }
}

// A block lands where its bytes lie in a page of the file (see
// readAlignment).
void ReadAheadSource::readBlock(Block& block)
{
    char* const into = block.storage.get() + readPlacement(block.storage.get(), position_);
    block.size = source_.read(into, blockSize);
    block.bytes = into;
    block.failed = source_.failed();
    block.last = block.size == 0 || block.failed;
    position_ += block.size;
}

}  // namespace playlist2html
