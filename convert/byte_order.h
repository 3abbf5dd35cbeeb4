#pragma once

namespace playlist2html {

// The order of the two bytes of a UTF-16 unit.
enum class ByteOrder { littleEndian, bigEndian };

}  // namespace playlist2html
