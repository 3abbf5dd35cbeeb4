#include "readers/binary_reader.h"

#include "failure.h"

#include <algorithm>

namespace playlist2html {
namespace {

constexpr std::size_t blockSize = 256 * 1024;

}  // namespace

BinaryReader::BinaryReader(ByteSource& source) : buffer_(source, blockSize, "a field")
{
}

// The read that failed, or else a file that ends before its fields do.
Failure BinaryReader::cutShort() const
{
    if (buffer_.failed()) {
        return Failure{FailureCode::cannotRead, {}, buffer_.error()};
    }
    Failure failure{FailureCode::cannotRead, {}, {}, "a binary playlist cut short"};
    failure.byte = buffer_.position() + 1;
    return failure;
}

bool BinaryReader::has(std::size_t size)
{
    while (buffer_.end() - begin_ < size && !buffer_.exhausted()) {
        begin_ = buffer_.refill(begin_);
    }
    return buffer_.end() - begin_ >= size;
}

std::string_view BinaryReader::take(std::size_t size)
{
    if (!has(size)) {
        throw cutShort();
    }
    const std::string_view field(buffer_.data() + begin_, size);
    begin_ += size;
    return field;
}

void BinaryReader::skip(std::uint64_t size)
{
    while (size > 0) {
        if (!has(1)) {
            throw cutShort();
        }
        const std::size_t passed = static_cast<std::size_t>(std::min<std::uint64_t>(size, buffer_.end() - begin_));
        begin_ += passed;
        size -= passed;
    }
}

}  // namespace playlist2html
