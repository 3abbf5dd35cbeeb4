#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace playlist2html {

// Some CPUs copy a read from a file up to three times as slowly when its
// destination lies 1 to 31 bytes past the place of its bytes in a page of the
// file; a block from malloc starts 16 bytes past a page, so a long line read
// into one at page-sized offsets would pay that on every read. So a reader
// moves the bytes it keeps before a read to where the read after them lands
// at the place in a 64-byte line where `position`, the count of bytes it has
// read from its source, lies. That is where the read starts in the file, or a
// few bytes before it when a byte-order mark was taken first: never just past
// it. The block needs readAlignment bytes to spare for that.
inline constexpr std::size_t readAlignment = 64;

// How far past `at`, less than readAlignment, a read of the bytes at
// `position` in the source lands, so that they lie there as in the file.
inline std::size_t readPlacement(const char* at, std::uint64_t position)
{
    return static_cast<std::size_t>((position - reinterpret_cast<std::uintptr_t>(at)) % readAlignment);
}

// The most bytes one line, XML text, name or tag may take: a playlist with
// one of 1 GiB or more is unreadable, so that no input makes a reader hold
// much more.
inline constexpr std::size_t longestHeld = std::size_t{1} << 30;

// Whether a line, CSV record, XML text, name or tag that takes `size` bytes
// is too long for a reader to hold.
constexpr bool isTooLongToHold(std::size_t size)
{
    return size >= longestHeld;
}

// The bytes a reader holds, in one block that can grow. It grows with
// realloc, which can move a large block's pages rather than copy them into
// fresh memory: a long line or token costs its own size once, not twice.
class GrowableBuffer {
public:
    explicit GrowableBuffer(std::size_t capacity) : bytes_(static_cast<char*>(std::malloc(capacity))), capacity_(capacity)
    {
        if (!bytes_) {
            throw std::bad_alloc();
        }
    }

    char* data() const { return bytes_.get(); }
    std::size_t capacity() const { return capacity_; }

    // Makes the block `capacity` bytes large, keeping what it holds.
    void grow(std::size_t capacity)
    {
        char* const larger = static_cast<char*>(std::realloc(bytes_.get(), capacity));
        if (larger == nullptr) {
            throw std::bad_alloc();
        }
        static_cast<void>(bytes_.release());
        bytes_.reset(larger);
        capacity_ = capacity;
    }

    // Gives back the memory past the first `size` bytes, which it keeps. They
    // may move.
    void keepFirst(std::size_t size) { grow(size); }

    // Moves the `size` bytes at `from` to just after the first `kept` bytes,
    // placed for the read after them (see readAlignment), and returns where
    // they start now, less than readAlignment bytes past `kept`.
    std::size_t moveForRead(std::size_t from, std::size_t size, std::uint64_t position, std::size_t kept = 0)
    {
        const std::size_t to = kept + readPlacement(data() + kept + size, position);
        std::memmove(data() + to, data() + from, size);
        return to;
    }

    // Grows the block that the bytes held fill, for the `room` past them its
    // reader needs, doubling it up to what longestHeld bytes and one more
    // need: the last byte held may begin what ends them, a CR LF. Its owner
    // tells whether the bytes held may grow (isTooLongToHold).
    void growToHold(std::size_t room) { grow(std::min(2 * capacity_, longestHeld + 1 + room)); }

private:
    struct Free {
        void operator()(char* bytes) const { std::free(bytes); }
    };

    std::unique_ptr<char, Free> bytes_;
    std::size_t capacity_;
};

}  // namespace playlist2html
