#pragma once

#include "byte_source.h"
#include "io/block_queue.h"
#include "read_ahead.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <system_error>
#include <thread>

namespace playlist2html {

// Reads its source on a thread of its own, a block ahead of the reader, so
// that the conversion goes on while the kernel copies the next block. A
// block is handed over whole and not touched by the thread again until the
// reader is done with it. The first bytes are read directly: a short
// playlist starts no thread. So is a read larger than the blocks held, as
// the readers make for a very long line: the thread stops, and such a read
// costs no copy. A failure shows once the reader has taken the bytes read
// before it, as it would have without the thread: the thread keeps the
// source's error, and the reader's side tells it.
class ReadAheadSource final : public ByteSource {
public:
    ReadAheadSource(ByteSource& source, ReadAhead readAhead) : source_(source), readAhead_(readAhead) {}
    ~ReadAheadSource() override;

    ReadAheadSource(const ReadAheadSource&) = delete;
    ReadAheadSource& operator=(const ReadAheadSource&) = delete;

    std::size_t read(char* into, std::size_t size) override;
    std::error_code error() const override { return error_; }

    // Past this many bytes read directly, the rest is read ahead.
    static constexpr std::size_t readDirectly = 1024 * 1024;
    static constexpr std::size_t blockSize = 256 * 1024;
    // A read of this many bytes or more is made directly.
    static constexpr std::size_t largeRead = 1024 * 1024;

private:
    struct Block {
        std::unique_ptr<char[]> storage;
        const char* bytes = nullptr;  // placed in storage as the bytes lie in the file
        std::size_t size = 0;
        bool last = false;  // the data ended in it, or a read failed
    };

    // Two blocks may wait or be read while the reader takes the third.
    static constexpr std::size_t blocks = 3;
    static_assert(blocks * blockSize <= largeRead, "a large read takes every block held");

    std::size_t readDirectlyInto(char* into, std::size_t size);
    std::size_t readLarge(char* into, std::size_t size);
    void startReadingAhead();
    void stopReadingAhead();
    void takeNextBlock();
    void readBlocks();
    void readBlock(Block& block);
    bool endedIn(const Block& block);

    ByteSource& source_;
    ReadAhead readAhead_;
    std::error_code error_;
    std::uint64_t position_ = 0;  // of the next read from the source
    std::uint64_t readDirectlySince_ = 0;  // the position where the thread last stopped

    // The reader's side: the block it takes bytes from, and how far.
    Block current_;
    std::size_t taken_ = 0;

    BlockQueue<Block> queue_{blocks};  // blocks read, in order, and free ones
    std::thread thread_;
};

}  // namespace playlist2html
