#pragma once

#include "byte_source.h"

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <system_error>

namespace playlist2html {

// What some editors put before UTF-8 text; a playlist's text begins after it.
inline constexpr std::string_view utf8ByteOrderMark = "\xEF\xBB\xBF";

// Ctrl-Z, which ends a playlist's data in every format, as DOS tools wrote it.
inline constexpr char endOfData = '\x1A';

// A stream's bytes. A stream that fails (badbit) tells no system error: it
// is an iostream error.
class StreamSource final : public ByteSource {
public:
    explicit StreamSource(std::istream& input) : input_(input) {}

    std::size_t read(char* into, std::size_t size) override;
    std::error_code error() const override
    {
        return input_.bad() ? std::make_error_code(std::io_errc::stream) : std::error_code();
    }

private:
    std::istream& input_;
};

// Lets the start of a source be looked at before it is read.
class LookaheadSource final : public ByteSource {
public:
    explicit LookaheadSource(ByteSource& source) : source_(source) {}

    // The first `size` bytes not yet read (fewer at the end of the data),
    // which read() still hands out.
    std::string_view peek(std::size_t size);

    std::size_t read(char* into, std::size_t size) override;
    std::error_code error() const override { return source_.error(); }

private:
    ByteSource& source_;
    std::string held_;
    std::size_t handedOut_ = 0;
};

}  // namespace playlist2html
