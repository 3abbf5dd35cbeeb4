#pragma once

#include "io/byte_sources.h"
#include "io/growable_buffer.h"
#include "io/input_buffer.h"
#include "scan/byte_scan.h"
#include "text/ascii_text.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace playlist2html {

// Splits a playlist's text into lines the same way on every host, at the
// line ends of ascii_text.h; a Ctrl-Z byte ends the data. Reads in large
// chunks after a small first one; the buffer grows only to hold the longest
// line.
class LineReader {
public:
    static constexpr std::size_t firstReadSize = 4096;
    static constexpr std::size_t chunkSize = 256 * 1024;

    explicit LineReader(ByteSource& input);

    // Points `line` at the next line, valid until the next call. Returns false
    // at the end of the data and from the first failed read on.
    bool next(std::string_view& line)
    {
        // Line ends are found a mask of lineEndMaskSize bytes at a time, so
        // that one scan serves the several lines it may hold.
        for (;;) {
            if (lineEnds_ != 0) {
                const std::size_t at = maskEnd_ - lineEndMaskSize + static_cast<std::size_t>(std::countr_zero(lineEnds_));
                lineEnds_ &= lineEnds_ - 1;
                if (at < begin_) {
                    continue;  // the LF of a CR LF already taken
                }
                const char* const stop = buffer_.data() + end_;
                if (!endIsKnown(buffer_.data() + at, stop)) {
                    break;
                }
                return takeLine(buffer_.data() + at, stop, line);
            }
            if (end_ - maskEnd_ < lineEndMaskSize) {
                break;
            }
            lineEnds_ = lineEndMask(buffer_.data() + maskEnd_);
            maskEnd_ += lineEndMaskSize;
        }
        return nextByScan(line);
    }

    bool failed() const { return failed_; }
    std::error_code error() const { return buffer_.error(); }

    // Keeps `bytes`, a part of a line handed out, until the next keep() or
    // forget(), wherever a refill moves them; kept() is where they are now.
    // So a title can wait for its track: the lines after it are dropped as
    // they are read, and it never costs more than its own bytes. It counts
    // toward longestHeld with the line being read.
    void keep(std::string_view bytes)
    {
        keptBegin_ = static_cast<std::size_t>(bytes.data() - buffer_.data());
        keptSize_ = bytes.size();
    }
    void forget() { keptSize_ = 0; }

    // Hands over the buffer that holds the line just taken, for a reader
    // that keeps a line too long to copy (longer than the reads): its bytes
    // stay where they are, the caller's to keep and change. The reader goes
    // on in a buffer of its own. No title may be kept.
    GrowableBuffer handOverLine();
    std::string_view kept() const { return {buffer_.data() + keptBegin_, keptSize_}; }

private:
    // A block grown past this for a long line is given back after it.
    static constexpr std::size_t largestBlockKept = 4 * chunkSize;

    // A CR as the last byte held may be the first half of a CR LF.
    bool endIsKnown(const char* lineEnd, const char* stop) const
    {
        return *lineEnd == '\n' || lineEnd + 1 != stop || exhausted_;
    }

    // Takes the line that ends at `lineEnd`, a line end or a Ctrl-Z, which
    // ends the data: false when no line comes before it.
    bool takeLine(const char* lineEnd, const char* stop, std::string_view& line)
    {
        if (*lineEnd == endOfData) {
            end_ = static_cast<std::size_t>(lineEnd - buffer_.data());
            exhausted_ = true;
            lineEnds_ = 0;
            maskEnd_ = end_;
            return takeLastLine(line);
        }
        const char* const start = buffer_.data() + begin_;
        const auto size = static_cast<std::size_t>(lineEnd - start);
        if (isTooLongToHold(size)) [[unlikely]] {
            buffer_.raiseTooLong(begin_);
        }
        begin_ += size + lineEndSize(lineEnd, stop);
        line = {start, size};
        return true;
    }

    bool takeLastLine(std::string_view& line);
    bool nextByScan(std::string_view& line);
    bool nextAfterRefill(std::string_view& line);
    void readMore();

    InputBuffer buffer_;
    std::size_t begin_ = 0;  // first byte not yet handed out
    std::size_t end_ = 0;    // one past the last byte held, before a Ctrl-Z
    // Bit i of lineEnds_ marks a line end at maskEnd_ - lineEndMaskSize + i
    // not yet taken; no other line end lies in [begin_, maskEnd_).
    std::uint64_t lineEnds_ = 0;
    std::size_t maskEnd_ = 0;
    bool exhausted_ = false;
    bool failed_ = false;
    std::size_t keptBegin_ = 0;
    std::size_t keptSize_ = 0;  // none kept when 0
};

}  // namespace playlist2html
