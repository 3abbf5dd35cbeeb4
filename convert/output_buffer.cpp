#include "output_buffer.h"

namespace playlist2html {
namespace {

// A short conversion never needs the largest buffer.
constexpr std::size_t smallestCapacity = 4096;

}  // namespace

OutputBuffer::OutputBuffer(std::streambuf& target)
    : target_(target), buffer_(std::make_unique_for_overwrite<char[]>(smallestCapacity)), capacity_(smallestCapacity)
{
}

void OutputBuffer::drain()
{
    write(std::string_view(buffer_.get(), used_));
    used_ = 0;
}

void OutputBuffer::flush()
{
    drain();
    if (!failed_ && target_.pubsync() == -1) {
        failed_ = true;
    }
}

// The first time the small buffer fills, the conversion is no short one: the
// buffer is drained and made as large as it gets.
void OutputBuffer::appendLarge(std::string_view bytes)
{
    makeRoom();
    if (bytes.size() >= capacity_) {
        write(bytes);
        return;
    }
    append(bytes);
}

void OutputBuffer::makeRoom()
{
    drain();
    if (capacity_ < largestCapacity) {
        buffer_ = std::make_unique_for_overwrite<char[]>(largestCapacity);
        capacity_ = largestCapacity;
    }
}

void OutputBuffer::write(std::string_view bytes)
{
    if (failed_ || bytes.empty()) {
        return;
    }
    const auto size = static_cast<std::streamsize>(bytes.size());
    if (target_.sputn(bytes.data(), size) != size) {
        failed_ = true;
    }
}

}  // namespace playlist2html
