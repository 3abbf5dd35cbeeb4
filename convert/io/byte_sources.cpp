#include "io/byte_sources.h"

#include <algorithm>
#include <cstring>

namespace playlist2html {

std::size_t StreamSource::read(char* into, std::size_t size)
{
    input_.read(into, static_cast<std::streamsize>(size));
    if (input_.bad()) {
        return 0;
    }
    const auto received = static_cast<std::size_t>(input_.gcount());
    // A read that took fewer bytes than asked sets eofbit and failbit; only
    // one that took none is the end, which they then keep.
    if (received > 0) {
        input_.clear();
    }
    return received;
}

std::string_view LookaheadSource::peek(std::size_t size)
{
    std::size_t held = held_.size() - handedOut_;
    if (held < size) {
        held_.erase(0, handedOut_);
        handedOut_ = 0;
        held_.resize(size);
        while (held < size && !source_.failed()) {
            const std::size_t received = source_.read(held_.data() + held, size - held);
            if (received == 0) {
                break;
            }
            held += received;
        }
        held_.resize(held);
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
    // What is held is at hand; the source is asked only when nothing is.
    if (fromHeld > 0) {
        return fromHeld;
    }
    return source_.read(into, size);
}

}  // namespace playlist2html
