#pragma once

#include <cstddef>
#include <system_error>

namespace playlist2html {

// Where a playlist's bytes come from: the file the front end hands in, or a
// decoder in front of it.
class ByteSource {
public:
    virtual ~ByteSource() = default;

    // Reads up to `size` bytes into `into`. Fewer come only at the end of the
    // data or after a failure.
    virtual std::size_t read(char* into, std::size_t size) = 0;

    // The system's error that stopped the reads; none at the end of the data.
    virtual std::error_code error() const = 0;

    bool failed() const { return static_cast<bool>(error()); }
};

}  // namespace playlist2html
