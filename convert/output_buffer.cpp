#include "output_buffer.h"

#include <algorithm>

namespace playlist2html {
namespace {

// A short conversion never needs the largest buffer; it grows as it fills.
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

void OutputBuffer::appendLarge(std::string_view bytes)
{
    if (capacity_ < largestCapacity) {
        grow(used_ + bytes.size());
    }
    if (bytes.size() > capacity_ - used_) {
        drain();
        if (bytes.size() >= capacity_) {
            write(bytes);
            return;
        }
    }
    append(bytes);
}

void OutputBuffer::grow(std::size_t needed)
{
    std::size_t capacity = capacity_;
    while (capacity < needed && capacity < largestCapacity) {
        capacity *= 2;
    }
    auto larger = std::make_unique_for_overwrite<char[]>(capacity);
    std::copy_n(buffer_.get(), used_, larger.get());
    buffer_ = std::move(larger);
    capacity_ = capacity;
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
