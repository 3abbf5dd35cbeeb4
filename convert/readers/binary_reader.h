#pragma once

#include "failure.h"
#include "io/byte_sources.h"
#include "io/input_buffer.h"
#include "scan/byte_order.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace playlist2html {

// Reads the fields of a binary playlist, so many bytes at a time, from a
// source read in large blocks. A file that ends, or a read that fails,
// before the bytes a field needs is a file cut short: cannotRead. A field is
// held whole, up to longestHeld bytes.
class BinaryReader {
public:
    explicit BinaryReader(ByteSource& source);

    // Whether `size` more bytes are there, reading until they are held or the
    // data ends.
    bool has(std::size_t size);

    // The next `size` bytes, valid until the next call.
    std::string_view take(std::size_t size);

    // The unsigned number of the next `size` bytes (at most eight) in `order`.
    std::uint64_t takeNumber(std::size_t size, ByteOrder order) { return unsignedOf(take(size), order); }

    // Passes over the next `size` bytes without holding them.
    void skip(std::uint64_t size);

private:
    Failure cutShort() const;

    InputBuffer buffer_;
    std::size_t begin_ = 0;  // the first byte held not yet taken
};

}  // namespace playlist2html
