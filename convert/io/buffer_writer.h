#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <streambuf>
#include <string_view>
#include <thread>
#include <vector>

namespace playlist2html {

// Writes `bytes` to `target` whole; false when it took fewer.
bool writeWhole(std::streambuf& target, std::string_view bytes);

// Writes full buffers to a stream on a thread of its own, so that the
// conversion goes on while the kernel copies the bytes before. A buffer is
// handed over whole and is not touched by its filler again until the writer
// hands it back. After the first failed write the rest are dropped, and
// `failed` says so.
class BufferWriter {
public:
    using Buffer = std::unique_ptr<char[]>;

    // Two buffers may wait or be written while the third is filled.
    static constexpr std::size_t buffersAStream = 3;

    BufferWriter(std::streambuf& target, std::size_t capacity, std::atomic<bool>& failed);
    ~BufferWriter();

    BufferWriter(const BufferWriter&) = delete;
    BufferWriter& operator=(const BufferWriter&) = delete;

    // Queues the first `size` bytes of `full` and returns a buffer of the
    // same capacity to fill: a new one while fewer than buffersAStream are
    // made, else the first one written.
    Buffer handOver(Buffer full, std::size_t size);

    // Returns once every buffer handed over is written (or dropped).
    void waitUntilWritten();

private:
    struct Queued {
        Buffer buffer;
        std::size_t size;
    };

    void writeQueued();

    std::streambuf& target_;
    std::size_t capacity_;
    std::atomic<bool>& failed_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Queued> queued_;   // in the order handed over
    std::vector<Buffer> written_;  // free to be filled again
    std::size_t made_ = 1;         // the caller's first buffer among them
    bool writing_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace playlist2html
