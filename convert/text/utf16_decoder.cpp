#include "text/utf16_decoder.h"

#include "scan/byte_scan.h"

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

constexpr bool isSurrogate(char32_t unit)
{
    return isHighSurrogate(unit) || isLowSurrogate(unit);
}

// The character of a unit that is no high surrogate: a low one alone is
// unpaired.
constexpr char32_t characterOfUnit(char32_t unit)
{
    return isLowSurrogate(unit) ? replacement : unit;
}

// A high surrogate needs a low one right after it; anything else is left for
// the next character.
constexpr char32_t characterOfPair(char32_t high, char32_t next)
{
    return isLowSurrogate(next) ? 0x10000 + ((high - 0xD800) << 10) + (next - 0xDC00) : replacement;
}

struct EncodedRun {
    std::size_t units;
    std::size_t bytes;
};

// Letters outside ASCII seldom come alone: a word of Cyrillic or kana is a
// run of them, encoded here without a stop for each character. The run ends
// before an ASCII unit (narrowed faster a block at a time), a surrogate
// (paired one by one) and a character near the end of the room.
EncodedRun encodeRunOutsideAscii(const char* units, std::size_t count, ByteOrder order, char* out, std::size_t room)
{
    std::size_t taken = 0;
    std::size_t written = 0;
    for (; taken < count; ++taken) {
        const char32_t unit = utf16UnitAt(units + 2 * taken, order);
        if (unit < 0x80 || isSurrogate(unit)) {
            break;
        }
        // All four bytes are copied, which costs less than copying as many
        // as there are, and the ones past the character are written over.
        const Utf8 utf8 = encodeUtf8(unit);
        if (room - written < utf8.bytes.size()) {
            break;
        }
        std::memcpy(out + written, utf8.bytes.data(), utf8.bytes.size());
        written += utf8.length;
    }
    return {taken, written};
}

}  // namespace

Utf16Decoder::Utf16Decoder(ByteSource& source, ByteOrder order)
    : order_(order), raw_(source, blockSize + readAlignment, "UTF-16 text")
{
}

std::size_t Utf16Decoder::read(char* into, std::size_t size)
{
    std::size_t written = 0;
    while (written < size) {
        if (pendingBegin_ == pending_.length) {
            // Most playlists are ASCII: the held run of it passes a block at a
            // time, then a run outside it; a character after a refill, a
            // surrogate pair and one that does not fit the read pass one by one.
            const std::size_t held = (raw_.end() - rawBegin_) / 2;
            const std::size_t narrowed =
                narrowAsciiUnits(raw_.data() + rawBegin_, std::min(held, size - written), order_, into + written);
            rawBegin_ += 2 * narrowed;
            written += narrowed;
            if (written == size) {
                break;
            }
            const EncodedRun run =
                encodeRunOutsideAscii(raw_.data() + rawBegin_, held - narrowed, order_, into + written, size - written);
            rawBegin_ += 2 * run.units;
            written += run.bytes;
            if (run.units > 0) {
                continue;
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
    if (!isHighSurrogate(unit)) {
        return characterOfUnit(unit);
    }
    if (!holdUnits(2)) {
        return replacement;
    }
    const char32_t low = utf16UnitAt(raw_.data() + rawBegin_, order_);
    rawBegin_ += isLowSurrogate(low) ? 2 : 0;
    return characterOfPair(unit, low);
}

void appendUtf16(std::string& out, std::string_view units, ByteOrder order)
{
    std::size_t at = 0;
    for (; at + 2 <= units.size(); at += 2) {
        const char32_t unit = utf16UnitAt(units.data() + at, order);
        if (!isHighSurrogate(unit)) {
            appendUtf8(out, characterOfUnit(unit));
        } else if (at + 4 > units.size()) {
            appendUtf8(out, replacement);
        } else {
            const char32_t low = utf16UnitAt(units.data() + at + 2, order);
            at += isLowSurrogate(low) ? 2 : 0;
            appendUtf8(out, characterOfPair(unit, low));
        }
    }
    if (at < units.size()) {
        appendUtf8(out, replacement);  // an odd byte at the very end
    }
}

}  // namespace playlist2html
