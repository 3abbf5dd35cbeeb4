#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <streambuf>
#include <string_view>

namespace playlist2html {

// Gathers many small writes into large ones. After the first failed write it
// drops everything and reports the failure through failed().
class OutputBuffer {
public:
    // Each write to a file costs the kernel time stamps and journal work, so
    // writes are made this large: at 64 KiB that cost was over a third of the
    // system time on a page of a million tracks.
    static constexpr std::size_t largestCapacity = 1024 * 1024;

    explicit OutputBuffer(std::streambuf& target);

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
            makeRoom();
        }
        return buffer_.get() + used_;
    }
    void commit(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.get()); }

    // Hands everything held to the target.
    void drain();

    // Hands everything held to the target and has the target pass it on.
    void flush();

    bool failed() const { return failed_; }

private:
    void appendLarge(std::string_view bytes);
    void makeRoom();
    void write(std::string_view bytes);

    std::streambuf& target_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_;
    std::size_t used_ = 0;
    bool failed_ = false;
};

}  // namespace playlist2html
