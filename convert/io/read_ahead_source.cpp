#include "io/read_ahead_source.h"

#include "io/growable_buffer.h"

#include <algorithm>
#include <cstring>
#include <optional>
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
            // The end, or a failure, shows as a short read, as it did
            // when read directly.
            if (endedIn(current_)) {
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
    error_ = source_.error();
    position_ += received;
    // A short read is the end: nothing is left to read ahead.
    if (readAhead_ == ReadAhead::yes && received == size && !error_ && size < largeRead &&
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
        return endedIn(block);
    };
    bool ended = copyRest(current_, taken_);
    while (!ended) {
        const std::optional<Block> block = queue_.takeFull();
        if (!block) {
            break;
        }
        ended = copyRest(*block, 0);
    }
    queue_.reset();
    current_ = Block{};
    taken_ = 0;
    readDirectlySince_ = position_;
    return ended ? copied : copied + readDirectlyInto(into + copied, size - copied);
}

// The data ends, or a read failed, after the bytes of the last block: the
// thread's failure is the reader's once it has taken them.
bool ReadAheadSource::endedIn(const Block& block)
{
    if (block.last) {
        error_ = queue_.failure();
    }
    return block.last;
}

void ReadAheadSource::startReadingAhead()
{
    // Made here, so that the thread never runs out of memory.
    for (std::size_t i = 0; i < blocks; ++i) {
        queue_.addEmpty(Block{std::make_unique_for_overwrite<char[]>(blockSize + readAlignment)});
    }
    thread_ = std::thread([this] { readBlocks(); });
}

void ReadAheadSource::stopReadingAhead()
{
    queue_.stop();
    thread_.join();
}

void ReadAheadSource::takeNextBlock()
{
    if (current_.storage != nullptr) {
        queue_.giveBack(std::move(current_));
    }
    // The thread stops only after the last block, which ends the reads.
    current_ = std::move(*queue_.takeFull());
    taken_ = 0;
}

// The thread's work: a block into each free one in turn, until the data
// ends or a read fails, or the owner stops it.
void ReadAheadSource::readBlocks()
{
    while (std::optional<Block> block = queue_.takeEmpty()) {
        readBlock(*block);
        const bool last = block->last;
        queue_.putFull(std::move(*block));
        if (last) {
            return;
        }
    }
}

// A block lands where its bytes lie in a page of the file (see
// readAlignment). A failure is kept before the block goes, so that the
// reader finds it with the block.
void ReadAheadSource::readBlock(Block& block)
{
    char* const into = block.storage.get() + readPlacement(block.storage.get(), position_);
    block.size = source_.read(into, blockSize);
    block.bytes = into;
    const std::error_code error = source_.error();
    if (error) {
        queue_.fail(error);
    }
    block.last = block.size < blockSize || error;
    position_ += block.size;
}

}  // namespace playlist2html
