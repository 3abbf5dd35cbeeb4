#include "utf16_decoder.h"

#include "byte_scan.h"

#include <algorithm>
#include <cstring>

namespace playlist2html {
namespace {

constexpr char32_t replacement = 0xFFFD;
constexpr char32_t noCharacter = 0xFFFFFFFF;

constexpr bool isHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

constexpr bool isLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

Utf16Decoder::Utf16Decoder(ByteSource& source, ByteOrder order)
    : order_(order), raw_(source, blockSize + readAlignment)
{
}

std::size_t Utf16Decoder::read(char* into, std::size_t size)
{
    std::size_t written = 0;
    while (written < size) {
        if (pendingBegin_ == pending_.length) {
            // Most playlists are ASCII: the held run of it passes a block at a
            // time, and the character after it, or after a refill, one by one.
            const std::size_t units = std::min((raw_.end() - rawBegin_) / 2, size - written);
            const std::size_t narrowed = narrowAsciiUnits(raw_.data() + rawBegin_, units, order_, into + written);
            rawBegin_ += 2 * narrowed;
            written += narrowed;
            if (written == size) {
                break;
            }
            const char32_t character = nextCharacter();
            if (character == noCharacter) {
                break;
            }
            pending_ = encodeUtf8(character);
            pendingBegin_ = 0;
        }
        const std::size_t count = std::min(size - written, pending_.length - pendingBegin_);
        std::memcpy(into + written, pending_.bytes.data() + pendingBegin_, count);
        pendingBegin_ += count;
        written += count;
    }
    return written;
}

// Whether `count` bytes are held, reading more when they are not.
bool Utf16Decoder::holdUnits(std::size_t count)
{
    while (raw_.end() - rawBegin_ < count && !raw_.exhausted()) {
        rawBegin_ = raw_.refill(rawBegin_, blockSize);
    }
    return raw_.end() - rawBegin_ >= count;
}

char32_t Utf16Decoder::nextCharacter()
{
    if (!holdUnits(2)) {
        if (raw_.end() == rawBegin_) {
            return noCharacter;
        }
        ++rawBegin_;  // an odd byte at the very end
        return replacement;
    }
    const char32_t unit = utf16UnitAt(raw_.data() + rawBegin_, order_);
    rawBegin_ += 2;
    if (isLowSurrogate(unit)) {
        return replacement;
    }
    if (!isHighSurrogate(unit)) {
        return unit;
    }
    // A high surrogate needs a low one right after it; anything else is left
    // for the next character.
    if (!holdUnits(2)) {
        return replacement;
    }
    const char32_t low = utf16UnitAt(raw_.data() + rawBegin_, order_);
    if (!isLowSurrogate(low)) {
        return replacement;
    }
    rawBegin_ += 2;
    return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
}

}  // namespace playlist2html
