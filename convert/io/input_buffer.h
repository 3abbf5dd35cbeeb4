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
// what longestHeld bytes need, and reads more after them. After a read that
// came short (a FIFO or a terminal has no more at hand, or the data ends)
// the next one lands in the room left past the bytes held, and nothing
// moves: the bytes before those kept stay, so a failure found in them can
// still be placed by its line from the start.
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
    // The source gave none: its end, or a failure.
    bool exhausted() const { return exhausted_; }
    bool failed() const { return source_.failed(); }
    std::error_code error() const { return source_.error(); }

    // Keeps the bytes from `from` to end(), moved to the front unless the
    // last read left room past them, and reads after them what the source
    // has at hand, up to a full block or `most` bytes held. Returns where the
    // bytes kept start now.
    // Raises cannotRead, placed where they start, when the bytes kept come
    // to longestHeld.
    std::size_t refill(std::size_t from, std::size_t most = static_cast<std::size_t>(-1))
    {
        return refillAfter(0, from, most);
    }

    // The same, and the first `kept` bytes stay where they are, before the
    // others: those two count together toward longestHeld.
    std::size_t refillAfter(std::size_t kept, std::size_t from, std::size_t most = static_cast<std::size_t>(-1));

    // Makes the block at least `capacity` bytes large, keeping what it holds,
    // for the reads after a small first one; not while the next read lands
    // in the room the last one left: a source that came short of a small
    // read, as a short playlist does, needs no large block to tell its end.
    void reserve(std::size_t capacity);

    // Hands over the block, whose bytes stay where they are, and goes on in a
    // new one of at least `capacity` bytes that holds those from `from` on,
    // placed as refill() places them; `from` becomes where they start now.
    GrowableBuffer replaceBlock(std::size_t& from, std::size_t capacity);

    // Raises cannotRead for the bytes from `from` on, placed where they start:
    // what the reader holds there comes to longestHeld.
    [[noreturn]] void raiseTooLong(std::size_t from) const;

private:
    // The last read came short, and the next one lands past the bytes held.
    bool readsIntoRoomLeft() const { return cameShort_ && end_ + readAlignment + slack_ < block_.capacity(); }

    ByteSource& source_;
    GrowableBuffer block_;
    std::string_view holds_;
    std::size_t slack_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::uint64_t position_ = 0;
    bool exhausted_ = false;
    bool cameShort_ = false;  // the last read gave fewer bytes than asked for
};

}  // namespace playlist2html
