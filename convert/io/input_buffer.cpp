#include "io/input_buffer.h"

#include "failure.h"

#include <algorithm>
#include <string>

namespace playlist2html {

InputBuffer::InputBuffer(ByteSource& source, std::size_t capacity, std::string_view holds, std::size_t slack)
    : source_(source), block_(capacity), holds_(holds), slack_(slack)
{
}

std::size_t InputBuffer::refill(std::size_t from, std::size_t most)
{
    const std::size_t held = end_ - from;
    const std::size_t room = readAlignment + slack_;
    if (held + room >= block_.capacity()) {
        if (isTooLongToHold(held + 1)) {
            raiseTooLong(from);
        }
        block_.growToHold(room);
    }
    const std::size_t to = block_.moveForRead(from, held, position_);
    begin_ = to;
    end_ = to + held;
    const std::size_t wanted = std::min(block_.capacity() - slack_ - end_, most - held);
    const std::size_t received = source_.read(data() + end_, wanted);
    end_ += received;
    position_ += received;
    exhausted_ = received < wanted;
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
    if (capacity > block_.capacity()) {
        block_.grow(capacity);
    }
}

}  // namespace playlist2html
