#include "io/input_buffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace playlist2html {

InputBuffer::InputBuffer(ByteSource& source, std::size_t capacity, std::size_t slack)
    : source_(source), block_(capacity), slack_(slack)
{
}

std::size_t InputBuffer::refillAfter(std::size_t kept, std::size_t from, std::size_t most)
{
    const std::size_t held = end_ - from;
    const std::size_t room = readAlignment + slack_;
    if (kept + held + room >= block_.capacity()) {
        block_.growToHold(kept + held, room);
    }
    const std::size_t to = block_.moveForRead(from, held, position_, kept);
    end_ = to + held;
    const std::size_t wanted = std::min(block_.capacity() - slack_ - end_, most - held);
    const std::size_t received = source_.read(data() + end_, wanted);
    end_ += received;
    position_ += received;
    exhausted_ = received < wanted;
    return to;
}

void InputBuffer::reserve(std::size_t capacity)
{
    if (capacity > block_.capacity()) {
        block_.grow(capacity);
    }
}

GrowableBuffer InputBuffer::replaceBlock(std::size_t& from, std::size_t capacity)
{
    const std::size_t held = end_ - from;
    GrowableBuffer fresh(std::max(capacity, held + readAlignment + slack_));
    const std::size_t to = readPlacement(fresh.data() + held, position_);
    std::memcpy(fresh.data() + to, block_.data() + from, held);
    from = to;
    end_ = to + held;
    return std::exchange(block_, std::move(fresh));
}

}  // namespace playlist2html
