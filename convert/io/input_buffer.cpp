#include "io/input_buffer.h"

#include "failure.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace playlist2html {

InputBuffer::InputBuffer(ByteSource& source, std::size_t capacity, std::string_view holds, std::size_t slack)
    : source_(source), block_(capacity), holds_(holds), slack_(slack)
{
}

std::size_t InputBuffer::refillAfter(std::size_t kept, std::size_t from, std::size_t most)
{
    const std::size_t held = end_ - from;
    const std::size_t room = readAlignment + slack_;
    // A read after the bytes held lands where it would after a move: the
    // bytes and the source's position have moved on together.
    std::size_t to = from;
    if (!readsIntoRoomLeft()) {
        if (kept + held + room >= block_.capacity()) {
            // All held but the last byte, which may begin a CR LF, is of what
            // is still unfinished.
            if (isTooLongToHold(kept + held - 1)) {
                raiseTooLong(from);
            }
            block_.growToHold(room);
        }
        to = block_.moveForRead(from, held, position_, kept);
        begin_ = to;
        end_ = to + held;
    }
    const std::size_t wanted = std::min(block_.capacity() - slack_ - end_, most - held);
    const std::size_t received = source_.read(data() + end_, wanted);
    end_ += received;
    position_ += received;
    exhausted_ = received == 0 && wanted > 0;
    cameShort_ = received < wanted;
    return to;
}

void InputBuffer::raiseTooLong(std::size_t from) const
{
    Failure failure{FailureCode::cannotRead};
    failure.cause = std::string(holds_) + " of 1 GiB or more";
    failure.byte = offsetOf(from) + 1;
    throw failure;
}

void InputBuffer::reserve(std::size_t capacity)
{
    if (capacity > block_.capacity() && !readsIntoRoomLeft()) {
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
    begin_ = to;
    end_ = to + held;
    return std::exchange(block_, std::move(fresh));
}

}  // namespace playlist2html
