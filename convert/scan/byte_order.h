#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace playlist2html {

// The order of the bytes of a number: of a UTF-16 unit, or of a binary
// playlist's fields.
enum class ByteOrder { littleEndian, bigEndian };

// The UTF-16 unit whose two bytes start at `at`.
inline char16_t utf16UnitAt(const char* at, ByteOrder order)
{
    const auto first = static_cast<unsigned char>(at[0]);
    const auto second = static_cast<unsigned char>(at[1]);
    return order == ByteOrder::littleEndian ? static_cast<char16_t>(first | second << 8)
                                            : static_cast<char16_t>(first << 8 | second);
}

// The unsigned number that `bytes` (at most eight of them) make in `order`.
inline std::uint64_t unsignedOf(std::string_view bytes, ByteOrder order)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::size_t at = order == ByteOrder::bigEndian ? i : bytes.size() - 1 - i;
        value = value << 8 | static_cast<unsigned char>(bytes[at]);
    }
    return value;
}

}  // namespace playlist2html
