#pragma once

#include "byte_scan_portable.h"

#include <bit>
#include <cstddef>
#include <emmintrin.h>

namespace playlist2html::sse2 {

// Sixteen bytes at a time with SSE2, which every x86-64 CPU has. Results are
// those of the portable scan, byte for byte.

inline __m128i blockAt(const char* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

inline __m128i bytesEqualTo(__m128i block, char value)
{
    return _mm_cmpeq_epi8(block, _mm_set1_epi8(value));
}

// Scans [from, to) for the first byte that `marks` marks. A last part
// shorter than a block is read as the block that ends at `to`, with the bytes
// already scanned shifted out, so nothing outside [from, to) is read; a range
// shorter than a block is left to `shortScan`.
template <typename Marks, typename ShortScan>
const char* findMarked(const char* from, const char* to, Marks marks, ShortScan shortScan)
{
    constexpr std::ptrdiff_t block = 16;
    if (to - from < block) {
        return shortScan(from, to);
    }
    for (; to - from >= block; from += block) {
        if (const auto found = static_cast<unsigned>(_mm_movemask_epi8(marks(blockAt(from))))) {
            return from + std::countr_zero(found);
        }
    }
    if (from == to) {
        return to;
    }
    const char* const last = to - block;
    const auto found = static_cast<unsigned>(_mm_movemask_epi8(marks(blockAt(last)))) >> (from - last);
    return found != 0 ? from + std::countr_zero(found) : to;
}

inline const char* findLineEndOrCtrlZ(const char* from, const char* to)
{
    return findMarked(
        from, to,
        [](__m128i b) {
            return _mm_or_si128(_mm_or_si128(bytesEqualTo(b, '\r'), bytesEqualTo(b, '\n')), bytesEqualTo(b, '\x1A'));
        },
        portable::findLineEndOrCtrlZ);
}

// As in the portable scan: '"' folds onto '&' and '<' onto '>'.
inline __m128i markupBytes(__m128i block)
{
    const __m128i quoteOrAmpersand = bytesEqualTo(_mm_or_si128(block, _mm_set1_epi8(0x04)), '&');
    const __m128i angle = bytesEqualTo(_mm_or_si128(block, _mm_set1_epi8(0x02)), '>');
    return _mm_or_si128(quoteOrAmpersand, angle);
}

// Writes [from, to) to `out` with & < > " escaped, as the portable scan does.
// Each block is stored whole, and the part after its first markup byte is
// written again from there, so plain text costs one load and one store a
// block. `out` needs room for six bytes for each one read, and sixteen more.
inline char* escapeMarkup(const char* from, const char* to, char* out)
{
    constexpr std::ptrdiff_t block = 16;
    while (to - from >= block) {
        const __m128i bytes = blockAt(from);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
        const auto found = static_cast<unsigned>(_mm_movemask_epi8(markupBytes(bytes)));
        if (found == 0) {
            from += block;
            out += block;
            continue;
        }
        const int plain = std::countr_zero(found);
        out = portable::escapeByte(from[plain], out + plain);
        from += plain + 1;
    }
    return portable::escapeMarkup(from, to, out);
}

inline const char* findCommaOrQuote(const char* from, const char* to)
{
    return findMarked(
        from, to, [](__m128i b) { return _mm_or_si128(bytesEqualTo(b, ','), bytesEqualTo(b, '"')); },
        portable::findCommaOrQuote);
}

}  // namespace playlist2html::sse2
