#pragma once

#include "byte_source.h"
#include "io/growable_buffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

// Serves a string and counts the reads whose destination does not lie at
// the place in a 64-byte line where the read starts in the data, which some
// CPUs copy from a file up to three times as slowly when it lies 1 to 31
// bytes past it. (A few bytes before it, as after a byte-order mark, costs
// nothing.)
class PlacementSource final : public playlist2html::ByteSource {
public:
    explicit PlacementSource(std::string data) : data_(std::move(data)) {}

    std::size_t read(char* into, std::size_t size) override
    {
        const std::size_t count = std::min(size, data_.size() - position_);
        const std::size_t past = (reinterpret_cast<std::uintptr_t>(into) - position_) % playlist2html::readAlignment;
        misplaced += past != 0 ? 1 : 0;
        if (count >= largeRead) {
            ++large;
            largeAndPast += past > 0 && past < playlist2html::readAlignment / 2 ? 1 : 0;
        }
        std::memcpy(into, data_.data() + position_, count);
        position_ += count;
        return count;
    }
    std::error_code error() const override { return {}; }

    // A reader's reads of the file's bytes, not its first look at them.
    static constexpr std::size_t largeRead = 64 * 1024;

    int misplaced = 0;     // of all reads
    int large = 0;
    int largeAndPast = 0;  // of the large reads, those that land just past their place

private:
    std::string data_;
    std::size_t position_ = 0;
};
