#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

namespace playlist2html {

// What some editors put before UTF-8 text; a playlist's text begins after it.
inline constexpr std::string_view utf8ByteOrderMark = "\xEF\xBB\xBF";

// Some CPUs copy a read from a file up to three times as slowly when its
// destination lies 1 to 31 bytes past the place of its bytes in a page of the
// file; a block from malloc starts 16 bytes past a page, so a long line read
// into one at page-sized offsets would pay that on every read. A reader puts
// the bytes it keeps before a read this far into its block (which needs
// readAlignment bytes to spare), so that the read lands at the place in a
// 64-byte line where `position`, the count of bytes it has read from its
// source, lies. That is where the read starts in the file, or a few bytes
// before it when a byte-order mark was taken first: never just past it.
inline constexpr std::size_t readAlignment = 64;

inline std::size_t alignedReadStart(const char* block, std::size_t held, std::uint64_t position)
{
    const std::uintptr_t readAt = reinterpret_cast<std::uintptr_t>(block) + held;
    return static_cast<std::size_t>((position - readAt) % readAlignment);
}

// Where a playlist's bytes come from: the file, or a decoder in front of it.
class ByteSource {
public:
    virtual ~ByteSource() = default;

    // Reads up to `size` bytes into `into`. Fewer come only at the end of the
    // data or after a failure.
    virtual std::size_t read(char* into, std::size_t size) = 0;

    virtual bool failed() const = 0;
};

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
    // which read() still hands out.
    std::string_view peek(std::size_t size);

    std::size_t read(char* into, std::size_t size) override;
    bool failed() const override { return source_.failed(); }

private:
    ByteSource& source_;
    std::string held_;
    std::size_t handedOut_ = 0;
};

}  // namespace playlist2html
