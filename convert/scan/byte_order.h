#pragma once

namespace playlist2html {

// The order of the two bytes of a UTF-16 unit.
enum class ByteOrder { littleEndian, bigEndian };

// The UTF-16 unit whose two bytes start at `at`.
inline char16_t utf16UnitAt(const char* at, ByteOrder order)
{
    const auto first = static_cast<unsigned char>(at[0]);
    const auto second = static_cast<unsigned char>(at[1]);
    return order == ByteOrder::littleEndian ? static_cast<char16_t>(first | second << 8)
                                            : static_cast<char16_t>(first << 8 | second);
}

}  // namespace playlist2html
