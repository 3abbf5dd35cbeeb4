#pragma once

#include "scan/byte_scan_portable.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>

namespace playlist2html::sse2 {

// Sixteen bytes at a time with SSE2, which every x86-64 CPU has. Results are
// those of the portable scan, byte for byte.

// Asks for the line of memory at `at` ahead of its use, so that the waits
// of many scattered reads overlap.
inline void prefetch(const void* at)
{
    _mm_prefetch(static_cast<const char*>(at), _MM_HINT_T0);
}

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
inline const char* findMarked(const char* from, const char* to, Marks marks, ShortScan shortScan)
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

// Scans [from, to) back from its end for the last byte that `marks` marks,
// and returns the byte after it, or `from` when there is none; the head,
// shorter than a block, is read as the block that starts at `from`, and a
// range shorter than a block is left to `shortScan`.
template <typename Marks, typename ShortScan>
inline const char* findAfterLastMarked(const char* from, const char* to, Marks marks, ShortScan shortScan)
{
    constexpr std::ptrdiff_t block = 16;
    if (to - from < block) {
        return shortScan(from, to);
    }
    for (; to - from >= block; to -= block) {
        if (const auto found = static_cast<unsigned>(_mm_movemask_epi8(marks(blockAt(to - block))))) {
            return to - block + std::bit_width(found);
        }
    }
    const auto head = static_cast<unsigned>(_mm_movemask_epi8(marks(blockAt(from)))) & ((1U << (to - from)) - 1);
    return from + std::bit_width(head);
}

inline const char* findFileName(const char* from, const char* to)
{
    return findAfterLastMarked(
        from, to, [](__m128i b) { return _mm_or_si128(bytesEqualTo(b, '/'), bytesEqualTo(b, '\\')); },
        portable::findFileName);
}

// Or-ing in bit 4 folds LF (0x0A) onto Ctrl-Z (0x1A), and no other byte.
inline __m128i lineEndBytes(__m128i block)
{
    return _mm_or_si128(bytesEqualTo(_mm_or_si128(block, _mm_set1_epi8(0x10)), '\x1A'), bytesEqualTo(block, '\r'));
}

inline const char* findLineEndOrCtrlZ(const char* from, const char* to)
{
    return findMarked(from, to, lineEndBytes, portable::findLineEndOrCtrlZ);
}

inline std::uint64_t lineEndMask(const char* at)
{
    std::uint64_t mask = 0;
    for (int part = 0; part < 4; ++part) {
        const auto marks = static_cast<unsigned>(_mm_movemask_epi8(lineEndBytes(blockAt(at + 16 * part))));
        mask |= std::uint64_t{marks} << (16 * part);
    }
    return mask;
}

// As in the portable scan: '"' folds onto '&' and '<' onto '>'.
inline __m128i markupBytes(__m128i block)
{
    const __m128i quoteOrAmpersand = bytesEqualTo(_mm_or_si128(block, _mm_set1_epi8(0x04)), '&');
    const __m128i angle = bytesEqualTo(_mm_or_si128(block, _mm_set1_epi8(0x02)), '>');
    return _mm_or_si128(quoteOrAmpersand, angle);
}

// Escapes the `count` bytes of `word`, at most eight, the first in its low
// byte and zeros after the last.
inline char* escapeWord(std::uint64_t word, std::ptrdiff_t count, char* out)
{
    if (portable::markupBytes(word) == 0) {
        std::memcpy(out, &word, sizeof word);
        return out + count;
    }
    for (std::ptrdiff_t i = 0; i < count; ++i, word >>= 8) {
        out = portable::escapeByte(static_cast<char>(word & 0xFFU), out);
    }
    return out;
}

struct Words {
    std::uint64_t low;
    std::uint64_t high;
};

// [from, to), fewer than sixteen bytes, as two words with zeros after the
// last byte, read in whole words that stay inside [start, to).
inline Words lastBytesAsWords(const char* start, const char* from, const char* to)
{
    const auto count = static_cast<unsigned>(to - from);
    if (to - start >= 16) {
        const std::uint64_t first = portable::wordAt(to - 16);
        const std::uint64_t second = portable::wordAt(to - 8);
        const unsigned skipped = 16 - count;
        if (skipped >= 8) {
            return {skipped == 16 ? 0 : second >> (8 * (skipped - 8)), 0};
        }
        return {(first >> (8 * skipped)) | (second << (64 - 8 * skipped)), second >> (8 * skipped)};
    }
    Words words{0, 0};
    for (unsigned i = 0; i < count; ++i) {
        (i < 8 ? words.low : words.high) |= std::uint64_t{static_cast<unsigned char>(from[i])} << (8 * (i % 8));
    }
    return words;
}

// Escapes the `count` bytes of `words`, fewer than sixteen.
inline char* escapeWords(Words words, std::ptrdiff_t count, char* escaped)
{
    escaped = escapeWord(words.low, std::min<std::ptrdiff_t>(count, 8), escaped);
    return count > 8 ? escapeWord(words.high, count - 8, escaped) : escaped;
}

// The bytes [from, to) left after the whole blocks of a text that began at
// `start`, sixteen or more bytes before `to`, read as the block that ends at
// `to`. When that block holds no markup byte, every byte of it already
// written was written as it is, so the block is stored whole over them.
template <bool copying>
EscapedAndCopied escapeLastBlock(const char* start, const char* from, const char* to, char* escaped, char* copied)
{
    constexpr std::ptrdiff_t block = 16;
    const char* const last = to - block;
    const __m128i bytes = blockAt(last);
    if (_mm_movemask_epi8(bytes) != 0) {
        return {escaped, copied + (from - start)};
    }
    if constexpr (copying) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(copied + (last - start)), bytes);
    }
    copied += to - start;
    if (_mm_movemask_epi8(markupBytes(bytes)) == 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(escaped - (from - last)), bytes);
        return {escaped + (to - from), copied};
    }
    return {escapeWords(lastBytesAsWords(start, from, to), to - from, escaped), copied};
}

// Escapes the block at `from`, already stored at `escaped`, whose markup
// bytes `found` marks: each in turn becomes its entity, and the plain bytes
// after it are stored again as the sixteen that start there. Advances `from`
// past the block, or to the last plain bytes when too few are left to load.
inline char* escapeMarkedBytes(const char*& from, const char* to, unsigned found, char* escaped)
{
    constexpr std::ptrdiff_t block = 16;
    const char* const blockStart = from;
    while (found != 0) {
        const char* const markup = blockStart + std::countr_zero(found);
        found &= found - 1;
        escaped = portable::escapeByte(*markup, escaped + (markup - from));
        from = markup + 1;
        if (to - from < block) {
            return escaped;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(escaped), blockAt(from));
    }
    escaped += blockStart + block - from;
    from = blockStart + block;
    return escaped;
}

// A block with more markup bytes than this is escaped a byte at a time:
// each byte then costs one table look-up and one store, where each markup
// byte of a sparse block costs a store of the block after it as well.
inline constexpr int mostSparseMarkup = 3;

// Baseline x86-64 has no instruction that counts bits.
inline bool hasMoreBitsThan(unsigned bits, int count)
{
    for (int i = 0; i < count; ++i) {
        bits &= bits - 1;
    }
    return bits != 0;
}

inline char* escapeEveryByte(const char* from, char* escaped)
{
    for (int i = 0; i < 16; ++i) {
        escaped = portable::escapeByte(from[i], escaped);
    }
    return escaped;
}

// Writes [from, to) to `escaped` with & < > " escaped and, when `copying`,
// to `copied` as it is, in one pass, up to the block that holds its first
// byte outside ASCII (the last bytes of a short text are one block); the
// copy's end, written or not, is as far from `copied` as the reading got
// from `from`. Each block is stored whole, and the
// part after its first markup byte is written again from there, so plain
// text costs one load a block and one store for each output; the last bytes
// are read as the block that ends at `to`, or as words in a short text.
// `escaped` needs room for six bytes for each one read, and sixteen more;
// `copied` for one for each, and sixteen more.
template <bool copying>
EscapedAndCopied escapeAndMaybeCopy(const char* from, const char* to, char* escaped, char* copied)
{
    constexpr std::ptrdiff_t block = 16;
    const char* const start = from;
    while (to - from >= block) {
        const __m128i bytes = blockAt(from);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(escaped), bytes);
        if constexpr (copying) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(copied + (from - start)), bytes);
        }
        // A byte outside ASCII has its top bit set, which the mask picks.
        const auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(markupBytes(bytes), bytes)));
        if (found == 0) {
            from += block;
            escaped += block;
            continue;
        }
        if (const auto nonAscii = static_cast<unsigned>(_mm_movemask_epi8(bytes))) {
            // The block is stored whole: the bytes before the first outside
            // ASCII stand written, unless one of them is markup.
            const unsigned before = (nonAscii & (0U - nonAscii)) - 1;
            const auto kept = (found & before) == 0 ? static_cast<std::ptrdiff_t>(std::countr_zero(nonAscii)) : 0;
            return {escaped + kept, copied + (from - start) + kept};
        }
        if (hasMoreBitsThan(found, mostSparseMarkup)) {
            escaped = escapeEveryByte(from, escaped);
            from += block;
        } else {
            escaped = escapeMarkedBytes(from, to, found, escaped);
        }
    }
    if (from == to) {
        return {escaped, copied + (to - start)};
    }
    if (to - start >= block) {
        return escapeLastBlock<copying>(start, from, to, escaped, copied);
    }
    const Words words = lastBytesAsWords(start, from, to);
    if (((words.low | words.high) & portable::highBits) != 0) {
        return {escaped, copied};
    }
    if constexpr (copying) {
        std::memcpy(copied, &words.low, sizeof words.low);
        std::memcpy(copied + sizeof words.low, &words.high, sizeof words.high);
    }
    return {escapeWords(words, to - from, escaped), copied + (to - start)};
}

// Without a copy, `copied` counts from `from`, and so ends where the reading did.
inline Escaped escapeMarkup(const char* from, const char* to, char* out)
{
    const EscapedAndCopied ends = escapeAndMaybeCopy<false>(from, to, out, const_cast<char*>(from));
    return {ends.copied, ends.escaped};
}

inline EscapedAndCopied escapeAndCopy(const char* from, const char* to, char* escaped, char* copied)
{
    return escapeAndMaybeCopy<true>(from, to, escaped, copied);
}

// Or-ing in 0x20 makes capitals small; then a letter is 0 to 25 past 'a'.
inline const char* findNonLetter(const char* from, const char* to)
{
    return findMarked(
        from, to,
        [](__m128i b) {
            const __m128i pastA = _mm_sub_epi8(_mm_or_si128(b, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
            const __m128i letters = _mm_cmpeq_epi8(_mm_min_epu8(pastA, _mm_set1_epi8(25)), pastA);
            return _mm_cmpeq_epi8(_mm_or_si128(letters, bytesEqualTo(b, '_')), _mm_setzero_si128());
        },
        portable::findNonLetter);
}

inline const char* findNonAscii(const char* from, const char* to)
{
    return findMarked(
        from, to, [](__m128i b) { return b; }, portable::findNonAscii);
}

inline const char* findLessThan(const char* from, const char* to)
{
    return findMarked(
        from, to, [](__m128i b) { return bytesEqualTo(b, '<'); }, portable::findLessThan);
}

// As in the portable scan: '<' folds onto '>'.
inline __m128i angleBrackets(__m128i block)
{
    return bytesEqualTo(_mm_or_si128(block, _mm_set1_epi8(2)), '>');
}

inline const char* findAngleBracket(const char* from, const char* to)
{
    return findMarked(from, to, angleBrackets, portable::findAngleBracket);
}

// A byte outside ASCII has its top bit set, which the mask picks.
inline const char* findAngleBracketAmpersandOrNonAscii(const char* from, const char* to)
{
    return findMarked(
        from, to, [](__m128i b) { return _mm_or_si128(_mm_or_si128(angleBrackets(b), bytesEqualTo(b, '&')), b); },
        portable::findAngleBracketAmpersandOrNonAscii);
}

inline const char* findCommaOrQuote(const char* from, const char* to)
{
    return findMarked(
        from, to, [](__m128i b) { return _mm_or_si128(bytesEqualTo(b, ','), bytesEqualTo(b, '"')); },
        portable::findCommaOrQuote);
}

inline const char* findQuoteOrLessThan(const char* from, const char* to)
{
    return findMarked(
        from, to,
        [](__m128i b) { return _mm_or_si128(_mm_or_si128(bytesEqualTo(b, '"'), bytesEqualTo(b, '\'')), bytesEqualTo(b, '<')); },
        portable::findQuoteOrLessThan);
}

inline std::size_t countQuotes(const char* from, const char* to)
{
    std::size_t count = 0;
    for (; to - from >= 16; from += 16) {
        count += static_cast<std::size_t>(std::popcount(static_cast<unsigned>(_mm_movemask_epi8(bytesEqualTo(blockAt(from), '"')))));
    }
    return count + portable::countQuotes(from, to);
}

// Sixteen units at a time: tested together, then packed into their bytes.
inline std::size_t narrowAsciiUnits(const char* from, std::size_t units, ByteOrder order, char* out)
{
    const bool bigEndian = order == ByteOrder::bigEndian;
    const __m128i nonAscii = _mm_set1_epi16(static_cast<short>(bigEndian ? 0x80FF : 0xFF80));
    std::size_t done = 0;
    for (; units - done >= 16; done += 16) {
        __m128i first = blockAt(from + 2 * done);
        __m128i second = blockAt(from + 2 * done + 16);
        const __m128i outside = _mm_and_si128(_mm_or_si128(first, second), nonAscii);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(outside, _mm_setzero_si128())) != 0xFFFF) {
            break;
        }
        if (bigEndian) {
            first = _mm_srli_epi16(first, 8);
            second = _mm_srli_epi16(second, 8);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + done), _mm_packus_epi16(first, second));
    }
    return done + portable::narrowAsciiUnits(from + 2 * done, units - done, order, out + done);
}

}  // namespace playlist2html::sse2
