#include "readers/line_reader.h"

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
    line = std::string_view(buffer_.data() + begin_, end_ - begin_);
    begin_ = end_;
    return true;
}

// Moves the unfinished line (and a title kept) to the front of the buffer
// and reads more after it. A kept title that would make the buffer grow is
// copied out instead, so that the lines after it cost no memory. The first
// read is small, so that a short playlist needs no large buffer; from the
// second on, reads are chunkSize.
void LineReader::readMore()
{
    const bool atStart = buffer_.position() == 0;
    if (!atStart) {
        buffer_.reserve(chunkSize);
    }
    if (keptInBuffer_ && end_ - keptBegin_ + readAlignment >= buffer_.capacity()) {
        keptCopy_.assign(kept());
        keptInBuffer_ = false;
    }
    const std::size_t from = keptInBuffer_ ? keptBegin_ : begin_;
    const std::size_t to = buffer_.refill(from);
    begin_ = begin_ - from + to;
    keptBegin_ = keptInBuffer_ ? keptBegin_ - from + to : 0;
    end_ = buffer_.end();
    failed_ = buffer_.failed();
    exhausted_ = buffer_.exhausted();
}

}  // namespace playlist2html
