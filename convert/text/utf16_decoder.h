#pragma once

#include "io/byte_sources.h"
#include "io/input_buffer.h"
#include "scan/byte_order.h"
#include "text/utf8.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace playlist2html {

// Reads UTF-16 text from `source` and hands it on as UTF-8, as Notepad's
// "Unicode" and Windows PowerShell's redirection write playlists. An unpaired
// surrogate, and an odd byte at the very end, each become U+FFFD.
class Utf16Decoder final : public ByteSource {
public:
    static constexpr std::size_t blockSize = 64 * 1024;  // read from the source at a time

    Utf16Decoder(ByteSource& source, ByteOrder order);

    std::size_t read(char* into, std::size_t size) override;
    std::error_code error() const override { return raw_.error(); }

private:
    bool holdUnits(std::size_t count);
    char32_t nextCharacter();

    ByteOrder order_;
    InputBuffer raw_;
    std::size_t rawBegin_ = 0;
    Utf8 pending_{};  // a character that did not fit the last read
    std::size_t pendingBegin_ = 0;
};

// Appends the characters of the UTF-16 `units`, held whole (a binary
// playlist's field), to `out` in UTF-8, by the same rules.
void appendUtf16(std::string& out, std::string_view units, ByteOrder order);

}  // namespace playlist2html
