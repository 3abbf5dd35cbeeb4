#pragma once

#include "byte_source.h"
#include "io/growable_buffer.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <system_error>

namespace playlist2html {

// The bytes a reader holds from its source, in one block refilled in place:
// the line reader, the XML reader and the UTF-16 decoder each read through
// one. A refill keeps the bytes the reader still needs, placed for the read
// after them (see readAlignment), grows the block when they fill it, up to
// what longestHeld bytes need, and reads more after them.
class InputBuffer {
public:
    // `holds`: what the reader keeps in it, as a failure names it ("a line").
    // `slack`: bytes past those held that the reader may read, never filled.
    InputBuffer(ByteSource& source, std::size_t capacity, std::string_view holds, std::size_t slack = 0);

    char* data() const { return block_.data(); }
    std::size_t capacity() const { return block_.capacity(); }
    std::size_t begin() const { return begin_; }  // the first byte held, as of the last refill
    std::size_t end() const { return end_; }  // one past the last byte held
    std::uint64_t position() const { return position_; }  // bytes read from the source so far
    // Where the byte at `index` lies in the source, counted from 0.
    std::uint64_t offsetOf(std::size_t index) const { return position_ - (end_ - index); }
    // The source gave fewer bytes than asked for: its end, or a failure.
    bool exhausted() const { return exhausted_; }
    bool failed() const { return source_.failed(); }
    std::error_code error() const { return source_.error(); }

    // Keeps the bytes from `from` to end(), moved to the front, and reads
    // after them until the block is full or `most` bytes are held. Returns
    // where the bytes kept start now, less than readAlignment bytes in.
    // Raises cannotRead, placed where they start, when the bytes kept come
    // to longestHeld.
    std::size_t refill(std::size_t from, std::size_t most = static_cast<std::size_t>(-1));

    // Makes the block at least `capacity` bytes large, keeping what it holds.
    void reserve(std::size_t capacity);

private:
    [[noreturn]] void raiseTooLong(std::size_t from) const;

    ByteSource& source_;
    GrowableBuffer block_;
    std::string_view holds_;
    std::size_t slack_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::uint64_t position_ = 0;
    bool exhausted_ = false;
};

}  // namespace playlist2html
