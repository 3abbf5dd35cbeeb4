#include "io/output_buffer.h"

#include <algorithm>
#include <utility>

namespace playlist2html {
namespace {

// A short conversion never needs the largest buffer.
constexpr std::size_t smallestCapacity = 4096;

// Nor a thread: most playlists' pages are shorter than this, and starting a
// thread costs more than writing them from the small buffer.
constexpr std::size_t writtenWithoutThread = 64 * 1024;

}  // namespace

OutputBuffer::OutputBuffer(std::streambuf& target)
    : target_(target), buffer_(std::make_unique_for_overwrite<char[]>(smallestCapacity)), capacity_(smallestCapacity)
{
}

std::error_code OutputBuffer::error() const
{
    if (writer_ && writer_->failed()) {
        return writer_->failure();
    }
    return failed_ ? std::make_error_code(std::io_errc::stream) : std::error_code();
}

void OutputBuffer::drain()
{
    handOver();
    if (writer_) {
        waitUntilWritten();
    }
}

void OutputBuffer::flush()
{
    drain();
    if (!failed() && target_.pubsync() == -1) {
        failed_ = true;
    }
}

void OutputBuffer::appendLarge(std::string_view bytes)
{
    makeRoom(std::min(bytes.size(), largestCapacity));
    if (bytes.size() >= capacity_) {
        // Written here, after what the writer holds, in its place in order.
        if (writer_) {
            waitUntilWritten();
        }
        write(bytes);
        return;
    }
    append(bytes);
}

// The small buffer is written as it fills until the conversion writes more
// than a short one does, or needs more room at once: it is no short one. The
// buffer is then drained and made as large as it gets.
void OutputBuffer::makeRoom(std::size_t size)
{
    if (writer_) {
        handOver();
        return;
    }
    write(std::string_view(buffer_.get(), used_));
    writtenDirectly_ += std::exchange(used_, 0);
    if (size <= capacity_ && writtenDirectly_ < writtenWithoutThread) {
        return;
    }
    buffer_ = std::make_unique_for_overwrite<char[]>(largestCapacity);
    capacity_ = largestCapacity;
    writer_ = std::make_unique<BufferWriter>(target_, largestCapacity);
}

// The bytes held go to the writer when there is one, and are written here
// when there is none.
void OutputBuffer::handOver()
{
    if (used_ == 0) {
        return;
    }
    // Nothing is held after a hand-over that ran out of memory.
    const std::size_t size = std::exchange(used_, 0);
    if (writer_) {
        buffer_ = writer_->handOver(std::move(buffer_), size);
        failed_ = failed_ || writer_->failed();
    } else {
        write(std::string_view(buffer_.get(), size));
    }
}

void OutputBuffer::waitUntilWritten()
{
    writer_->waitUntilWritten();
    failed_ = failed_ || writer_->failed();
}

void OutputBuffer::write(std::string_view bytes)
{
    if (!failed() && !bytes.empty() && !writeWhole(target_, bytes)) {
        failed_ = true;
    }
}

}  // namespace playlist2html
