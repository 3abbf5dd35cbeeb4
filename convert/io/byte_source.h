#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

namespace playlist2html {

// What some editors put before UTF-8 text; a playlist's text begins after it.
inline constexpr std::string_view utf8ByteOrderMark = "\xEF\xBB\xBF";

// Ctrl-Z, which ends a playlist's data in every format, as DOS tools wrote it.
inline constexpr char endOfData = '\x1A';

// Where a playlist's bytes come from: the file, or a decoder in front of it.
class ByteSource {
public:
    virtual ~ByteSource() = default;

    // Reads up to `size` bytes into `into`: what the source has at hand, so
    // that a FIFO or a terminal is read as its bytes come. None comes only
    // at the end of the data or after a failure.
    virtual std::size_t read(char* into, std::size_t size) = 0;

    virtual bool failed() const = 0;
};

// A stream's reads, each what the stream buffer hands out in one call. The
// end, once met, stays: a terminal is not asked again.
class StreamSource final : public ByteSource {
public:
    explicit StreamSource(std::istream& input) : input_(input) {}

    std::size_t read(char* into, std::size_t size) override;
    bool failed() const override { return input_.bad(); }

private:
    std::istream& input_;
};

// Lets the start of a source be looked at before it is read.
class LookaheadSource final : public ByteSource {
public:
    explicit LookaheadSource(ByteSource& source) : source_(source) {}

    // The first `size` bytes not yet read (fewer at the end of the data),
    // waited for, which read() still hands out.
    std::string_view peek(std::size_t size);

    std::size_t read(char* into, std::size_t size) override;
    bool failed() const override { return source_.failed(); }

private:
    ByteSource& source_;
    std::string held_;
    std::size_t handedOut_ = 0;
};

}  // namespace playlist2html
