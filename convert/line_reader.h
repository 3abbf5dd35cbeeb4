#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <istream>
#include <memory>
#include <string_view>

namespace playlist2html {

// Splits a playlist into lines the same way on every host: a line ends at a
// line feed, at a carriage return and line feed, or at a lone carriage return
// (classic Mac line ends, as Apple Music writes them); a Ctrl-Z byte ends the
// data, and a UTF-8 byte-order mark at the very start is skipped. Reads in
// chunks that grow to chunkSize; past that the buffer grows only to hold the
// longest line.
class LineReader {
public:
    static constexpr std::size_t firstReadSize = 4096;
    static constexpr std::size_t chunkSize = 256 * 1024;

    explicit LineReader(std::istream& input);

    // Points `line` at the next line, valid until the next call. Returns false
    // at the end of the data and from the first failed read on.
    bool next(std::string_view& line)
    {
        const char* const start = buffer_.get() + begin_;
        const char* const stop = buffer_.get() + end_;
        const char* const lineEnd = findLineEnd(start, stop);
        if (lineEnd == stop || !endIsKnown(lineEnd, stop)) {
            return nextAfterRefill(line);
        }
        line = takeLineEndingAt(lineEnd, stop);
        return true;
    }

    bool failed() const { return failed_; }

private:
    // The first CR or LF in [from, to), or `to`. Tests eight bytes at a time
    // for a byte below 0x0E, which is exact for the first such byte of a word
    // (later ones may be false alarms), so only control bytes are looked at
    // one by one.
    static const char* findLineEnd(const char* from, const char* to)
    {
        constexpr std::uint64_t ones = 0x0101010101010101U;
        if constexpr (std::endian::native == std::endian::little) {
            for (; to - from >= 8; from += 8) {
                std::uint64_t word = 0;
                std::memcpy(&word, from, sizeof word);
                for (std::uint64_t low = (word - ones * ('\r' + 1)) & ~word & (ones * 0x80); low != 0;
                     low &= low - 1) {
                    const char* const candidate = from + std::countr_zero(low) / 8;
                    if (*candidate == '\n' || *candidate == '\r') {
                        return candidate;
                    }
                }
            }
        }
        for (; from != to; ++from) {
            if (*from == '\n' || *from == '\r') {
                return from;
            }
        }
        return to;
    }

    // A CR as the last byte held may be the first half of a CR LF.
    bool endIsKnown(const char* lineEnd, const char* stop) const
    {
        return *lineEnd == '\n' || lineEnd + 1 != stop || exhausted_;
    }

    std::string_view takeLineEndingAt(const char* lineEnd, const char* stop)
    {
        const char* const start = buffer_.get() + begin_;
        const bool crLf = *lineEnd == '\r' && lineEnd + 1 != stop && lineEnd[1] == '\n';
        begin_ += static_cast<std::size_t>(lineEnd - start) + (crLf ? 2 : 1);
        return {start, static_cast<std::size_t>(lineEnd - start)};
    }

    bool nextAfterRefill(std::string_view& line);
    void readMore();
    void makeRoom();
    void skipByteOrderMark();

    std::istream& input_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = firstReadSize;
    std::size_t begin_ = 0;  // first byte not yet handed out
    std::size_t end_ = 0;    // one past the last byte held
    bool exhausted_ = false;
    bool failed_ = false;
};

}  // namespace playlist2html
