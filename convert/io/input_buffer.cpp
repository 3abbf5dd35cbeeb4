#include "io/input_buffer.h"

#include <algorithm>

namespace playlist2html {

InputBuffer::InputBuffer(ByteSource& source, std::size_t capacity, std::size_t slack)
    : source_(source), block_(capacity), slack_(slack)
{
}

std::size_t InputBuffer::refill(std::size_t from, std::size_t most)
{
    const std::size_t held = end_ - from;
    const std::size_t room = readAlignment + slack_;
    if (held + room >= block_.capacity()) {
        block_.growToHold(held, room);
    }
    const std::size_t to = block_.moveForRead(from, held, position_);
    end_ = to + held;
    const std::size_t wanted = std::min(block_.capacity() - slack_ - end_, most - held);
    const std::size_t received = source_.read(data() + end_, wanted);
    end_ += received;
    position_ += received;
    exhausted_ = received == 0 && wanted > 0;
    return to;
}

void InputBuffer::reserve(std::size_t capacity)
{
    if (capacity > block_.capacity()) {
        block_.grow(capacity);
    }
}

}  // namespace playlist2html
