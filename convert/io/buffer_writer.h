#pragma once

#include "io/block_queue.h"

#include <cstddef>
#include <memory>
#include <streambuf>
#include <string_view>
#include <system_error>
#include <thread>

namespace playlist2html {

// Writes `bytes` to `target` whole; false when it took fewer.
bool writeWhole(std::streambuf& target, std::string_view bytes);

// Writes full buffers to a stream on a thread of its own, so that the
// conversion goes on while the kernel copies the bytes before. A buffer is
// handed over whole and is not touched by its filler again until the writer
// hands it back. After the first failed write the rest are dropped, and the
// failure is kept for the filler.
class BufferWriter {
public:
    using Buffer = std::unique_ptr<char[]>;

    // Two buffers may wait or be written while the third is filled.
    static constexpr std::size_t buffersAStream = 3;

    BufferWriter(std::streambuf& target, std::size_t capacity);
    ~BufferWriter();

    BufferWriter(const BufferWriter&) = delete;
    BufferWriter& operator=(const BufferWriter&) = delete;

    // Queues the first `size` bytes of `full` and returns a buffer of the
    // same capacity to fill: a written one when there is one, else a new
    // one while fewer than buffersAStream are made, else the next one
    // written.
    Buffer handOver(Buffer full, std::size_t size);

    // Returns once every buffer handed over is written (or dropped).
    void waitUntilWritten() { queue_.waitUntilAllTaken(); }

    // A stream tells no system error: a write it took short is an iostream
    // error.
    bool failed() const { return queue_.failed(); }
    std::error_code failure() const { return queue_.failure(); }

private:
    struct Queued {
        Buffer buffer;
        std::size_t size = 0;
    };

    void writeQueued();

    std::streambuf& target_;
    std::size_t capacity_;
    std::size_t made_ = 1;  // the caller's first buffer among them
    BlockQueue<Queued> queue_{buffersAStream};
    std::thread thread_;
};

}  // namespace playlist2html
