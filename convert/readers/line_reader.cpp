#include "readers/line_reader.h"

#include <cstring>

namespace playlist2html {

LineReader::LineReader(ByteSource& input)
    : buffer_(input, firstReadSize, "a line")
{
}

// Near the end of what is held, fewer bytes are left than a mask covers, or
// a CR may be the first half of a CR LF: the line is found by a plain scan,
// after a refill if need be, and masks start again after it.
bool LineReader::nextByScan(std::string_view& line)
{
    const char* const start = buffer_.data() + begin_;
    const char* const stop = buffer_.data() + end_;
    const char* const lineEnd = findLineEndOrCtrlZ(start, stop);
    const bool taken = lineEnd != stop && endIsKnown(lineEnd, stop) ? takeLine(lineEnd, stop, line)
                                                                    : nextAfterRefill(line);
    lineEnds_ = 0;
    maskEnd_ = begin_;
    return taken;
}

// Reads until the end of a whole line is held or the data ends.
bool LineReader::nextAfterRefill(std::string_view& line)
{
    while (!failed_ && !exhausted_) {
        // Every byte held but the last is known to end no line.
        const std::size_t scanned = end_ - begin_ > 0 ? end_ - begin_ - 1 : 0;
        readMore();
        if (failed_) {
            begin_ = end_;
            return false;
        }
        const char* const stop = buffer_.data() + end_;
        const char* const lineEnd = findLineEndOrCtrlZ(buffer_.data() + begin_ + scanned, stop);
        if (lineEnd != stop && endIsKnown(lineEnd, stop)) {
            return takeLine(lineEnd, stop, line);
        }
    }
    return !failed_ && takeLastLine(line);
}

// The last line need not have a line end.
bool LineReader::takeLastLine(std::string_view& line)
{
    if (begin_ == end_) {
        return false;
    }
    if (isTooLongToHold(end_ - begin_)) {
        buffer_.raiseTooLong(begin_);
    }
    line = std::string_view(buffer_.data() + begin_, end_ - begin_);
    begin_ = end_;
    return true;
}

GrowableBuffer LineReader::handOverLine()
{
    GrowableBuffer line = buffer_.replaceBlock(begin_, chunkSize);
    end_ = buffer_.end();
    // The masks found line ends where the bytes stood before.
    lineEnds_ = 0;
    maskEnd_ = begin_;
    return line;
}

// Moves a title kept to the front of the buffer, the unfinished line after
// it, and reads more after them: the lines between the two are dropped. The
// first read is small, so that a short playlist needs no large buffer: a read
// that came short is followed by one into the room it left. Once that is
// full, reads are chunkSize.
void LineReader::readMore()
{
    const bool atStart = buffer_.position() == 0;
    if (!atStart) {
        buffer_.reserve(chunkSize);
    }
    if (keptSize_ == 0 && buffer_.capacity() > largestBlockKept && end_ - begin_ < chunkSize) {
        // The block a long line grew to is given back once the lines after
        // it are short: a reader that copied the line out then holds it
        // once, not twice.
        handOverLine();
    }
    if (keptBegin_ != 0) {
        std::memmove(buffer_.data(), buffer_.data() + keptBegin_, keptSize_);
        keptBegin_ = 0;
    }
    begin_ = buffer_.refillAfter(keptSize_, begin_);
    end_ = buffer_.end();
    failed_ = buffer_.failed();
    exhausted_ = buffer_.exhausted();
}

}  // namespace playlist2html
