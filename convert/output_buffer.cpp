#include "output_buffer.h"

#include <ios>

namespace playlist2html {

OutputBuffer::OutputBuffer(std::streambuf& target)
    : target_(target), buffer_(std::make_unique_for_overwrite<char[]>(capacity))
{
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
    drain();
    if (bytes.size() >= capacity) {
        write(bytes);
        return;
    }
    append(bytes);
}

void OutputBuffer::drain()
{
    write(std::string_view(buffer_.get(), used_));
    used_ = 0;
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
