#include "io/byte_sources.h"

#include <algorithm>
#include <cstring>

namespace playlist2html {

std::size_t StreamSource::read(char* into, std::size_t size)
{
    input_.read(into, static_cast<std::streamsize>(size));
    return input_.bad() ? 0 : static_cast<std::size_t>(input_.gcount());
}

std::string_view LookaheadSource::peek(std::size_t size)
{
    const std::size_t held = held_.size() - handedOut_;
    if (held < size && !source_.failed()) {
        held_.erase(0, handedOut_);
        handedOut_ = 0;
        held_.resize(size);
        held_.resize(held + source_.read(held_.data() + held, size - held));
    }
    return std::string_view(held_).substr(handedOut_, size);
}

std::size_t LookaheadSource::read(char* into, std::size_t size)
{
    const std::size_t fromHeld = std::min(size, held_.size() - handedOut_);
    if (fromHeld > 0) {
        std::memcpy(into, held_.data() + handedOut_, fromHeld);
        handedOut_ += fromHeld;
        if (handedOut_ == held_.size()) {
            // All that was looked at ahead is handed out: its block goes.
            held_.clear();
            held_.shrink_to_fit();
            handedOut_ = 0;
        }
    }
    if (fromHeld == size) {
        return size;
    }
    return fromHeld + source_.read(into + fromHeld, size - fromHeld);
}

}  // namespace playlist2html
