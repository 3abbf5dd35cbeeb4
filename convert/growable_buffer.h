#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

namespace playlist2html {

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

    // Twice `size`, or bad_alloc when a size_t cannot hold that.
    static std::size_t doubled(std::size_t size)
    {
        if (size > static_cast<std::size_t>(-1) / 2) {
            throw std::bad_alloc();
        }
        return 2 * size;
    }

private:
    struct Free {
        void operator()(char* bytes) const { std::free(bytes); }
    };

    std::unique_ptr<char, Free> bytes_;
    std::size_t capacity_;
};

}  // namespace playlist2html
