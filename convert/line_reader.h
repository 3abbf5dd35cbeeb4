#pragma once

#include <cstddef>
#include <cstring>
#include <istream>
#include <memory>
#include <string_view>

namespace playlist2html {

// Splits a playlist into lines the way the Windows text mode reads it, on
// every host: lines end at line feeds, a carriage return right before a line
// feed is dropped, a Ctrl-Z byte ends the data, and a UTF-8 byte-order mark
// at the very start is skipped. Reads in large chunks; the buffer grows only
// to hold the longest line.
class LineReader {
public:
    static constexpr std::size_t chunkSize = 256 * 1024;

    explicit LineReader(std::istream& input);

    // Points `line` at the next line, valid until the next call. Returns false
    // at the end of the data and at the first failed read.
    bool next(std::string_view& line)
    {
        const void* const feed = failed_ ? nullptr : std::memchr(buffer_.get() + begin_, '\n', end_ - begin_);
        if (feed == nullptr) {
            return nextAfterRefill(line);
        }
        line = takeLineEndingAt(static_cast<const char*>(feed));
        return true;
    }

    bool failed() const { return failed_; }

private:
    bool nextAfterRefill(std::string_view& line);
    std::string_view takeLineEndingAt(const char* feed)
    {
        const char* const start = buffer_.get() + begin_;
        std::size_t length = static_cast<std::size_t>(feed - start);
        if (length > 0 && feed[-1] == '\r') {
            --length;
        }
        begin_ += static_cast<std::size_t>(feed - start) + 1;
        return {start, length};
    }
    void readMore();
    void makeRoom();
    void skipByteOrderMark();

    std::istream& input_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = chunkSize;
    std::size_t begin_ = 0;  // first byte not yet handed out
    std::size_t end_ = 0;    // one past the last byte held
    bool exhausted_ = false;
    bool failed_ = false;
};

}  // namespace playlist2html
