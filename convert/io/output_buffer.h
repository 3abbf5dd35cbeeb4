#pragma once

#include "io/buffer_writer.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <streambuf>
#include <string_view>
#include <system_error>

namespace playlist2html {

// Gathers many small writes into large ones. A short conversion writes them
// itself; once the first small buffer fills, full buffers go to a writer
// thread while the next one fills. After the first failed write it drops
// everything and reports the failure through failed(): a write or two late
// when the writer thread made it, as the writer hands it back with a buffer
// or once it has written all. error() tells it.
class OutputBuffer {
public:
    // Each write to a file costs the kernel time stamps and journal work, so
    // writes are made this large: at 64 KiB that cost was over a third of the
    // system time on a page of a million tracks.
    static constexpr std::size_t largestCapacity = 512 * 1024;

    explicit OutputBuffer(std::streambuf& target);

    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    void append(std::string_view bytes)
    {
        if (bytes.size() > capacity_ - used_) {
            appendLarge(bytes);
            return;
        }
        std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
        used_ += bytes.size();
    }

    // Room for `size` bytes (at most largestCapacity) past those held, to be
    // written from the pointer returned and then kept with commit().
    char* room(std::size_t size)
    {
        if (size > capacity_ - used_) {
            makeRoom(size);
        }
        return buffer_.get() + used_;
    }
    void commit(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.get()); }

    // Hands everything held to the target, and returns once it is written.
    void drain();

    // Hands everything held to the target and has the target pass it on.
    void flush();

    bool failed() const { return failed_; }
    // A stream tells no system error: a failed write is an iostream error.
    std::error_code error() const;

private:
    void appendLarge(std::string_view bytes);
    void makeRoom(std::size_t size);
    void handOver();
    void waitUntilWritten();
    void write(std::string_view bytes);

    std::streambuf& target_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_;
    std::size_t used_ = 0;
    std::size_t writtenDirectly_ = 0;  // before there was a writer
    bool failed_ = false;  // a write failed, here or, as handed back, on the writer's thread
    std::unique_ptr<BufferWriter> writer_;  // once the conversion is no short one; last, stopped first
};

}  // namespace playlist2html
