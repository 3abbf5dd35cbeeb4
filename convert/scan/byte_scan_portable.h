#pragma once

#include "scan/byte_order.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace playlist2html {

// An escaping stops short of a byte outside ASCII, which it leaves to the
// general path: how far it read, and where what it wrote ends.
struct Escaped {
    const char* read;  // the text's end, or at most a block before its first byte outside ASCII
    char* escaped;
};

// The same with a plain copy, which ends as far after its start as the
// escaping read: that tells how far.
struct EscapedAndCopied {
    char* escaped;
    char* copied;
};

}  // namespace playlist2html

namespace playlist2html::portable {

// Eight bytes at a time, on any CPU: the reference the vector code is held to.

constexpr std::uint64_t ones = 0x0101010101010101U;
constexpr std::uint64_t low7 = ones * 0x7FU;
constexpr std::uint64_t highBits = ones * 0x80U;

// No instruction asks for memory ahead here.
inline void prefetch(const void*) {}

constexpr bool isNonAscii(char c)
{
    return static_cast<unsigned char>(c) >= 0x80U;
}

// 0x80 in each byte of `word` that is zero, and in no other.
constexpr std::uint64_t zeroBytes(std::uint64_t word)
{
    return ~(((word & low7) + low7) | word | low7);
}

constexpr std::uint64_t bytesEqualTo(std::uint64_t word, unsigned char value)
{
    return zeroBytes(word ^ (ones * value));
}

inline std::uint64_t wordAt(const char* at)
{
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Scans [from, to) for the first byte that `marks` marks, a word at a time,
// then the tail a byte at a time with `isWanted`.
template <typename Marks, typename IsWanted>
const char* findMarked(const char* from, const char* to, Marks marks, IsWanted isWanted)
{
    if constexpr (std::endian::native == std::endian::little) {
        for (; to - from >= 8; from += 8) {
            if (const std::uint64_t found = marks(wordAt(from))) {
                return from + std::countr_zero(found) / 8;
            }
        }
    }
    for (; from != to; ++from) {
        if (isWanted(*from)) {
            return from;
        }
    }
    return to;
}

constexpr std::uint64_t lineEndBytes(std::uint64_t word)
{
    return bytesEqualTo(word, '\r') | bytesEqualTo(word, '\n') | bytesEqualTo(word, '\x1A');
}

// The first CR, LF or Ctrl-Z in [from, to), or `to`.
inline const char* findLineEndOrCtrlZ(const char* from, const char* to)
{
    return findMarked(from, to, lineEndBytes, [](char c) { return c == '\r' || c == '\n' || c == '\x1A'; });
}

// Bit i set for each CR, LF or Ctrl-Z at `at + i`, for the 64 bytes from `at`.
// The multiplication gathers a word's eight marks, each in bit 7 of its byte,
// into the top byte: their shifted copies never overlap, so nothing carries.
inline std::uint64_t lineEndMask(const char* at)
{
    std::uint64_t mask = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (int word = 0; word < 8; ++word) {
            const std::uint64_t marks = lineEndBytes(wordAt(at + 8 * word));
            mask |= (((marks >> 7) * 0x0102040810204080U) >> 56) << (8 * word);
        }
    } else {
        for (int i = 0; i < 64; ++i) {
            mask |= std::uint64_t{findLineEndOrCtrlZ(at + i, at + i + 1) == at + i} << i;
        }
    }
    return mask;
}

// What each byte becomes in a page: & < > " their entities, every other
// byte itself. Each pattern is eight bytes, so that it is copied in one store.
struct Escape {
    char bytes[8];
    unsigned char length;
};

constexpr auto escapes = [] {
    std::array<Escape, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        table[i] = {{static_cast<char>(i)}, 1};
    }
    table['&'] = {{'&', 'a', 'm', 'p', ';'}, 5};
    table['<'] = {{'&', 'l', 't', ';'}, 4};
    table['>'] = {{'&', 'g', 't', ';'}, 4};
    table['"'] = {{'&', 'q', 'u', 'o', 't', ';'}, 6};
    return table;
}();

inline char* escapeByte(char c, char* out)
{
    const Escape& escape = escapes[static_cast<unsigned char>(c)];
    std::memcpy(out, escape.bytes, sizeof escape.bytes);
    return out + escape.length;
}

// Marks with 0x80 each byte of & < > " in `word`. Or-ing in bit 2 folds '"'
// (0x22) onto '&' (0x26) and or-ing in bit 1 folds '<' (0x3C) onto '>'
// (0x3E), so two exact zero-byte tests cover four.
constexpr std::uint64_t markupBytes(std::uint64_t word)
{
    return bytesEqualTo(word | (ones * 0x04U), '&') | bytesEqualTo(word | (ones * 0x02U), '>');
}

// Writes [from, to) to `out` with & < > " escaped, up to the word that holds
// its first byte outside ASCII. `out` needs room for six bytes for each one
// read, and eight more.
inline Escaped escapeMarkup(const char* from, const char* to, char* out)
{
    if constexpr (std::endian::native == std::endian::little) {
        for (; to - from >= 8; from += 8) {
            const std::uint64_t word = wordAt(from);
            if ((markupBytes(word) | (word & highBits)) == 0) {
                std::memcpy(out, &word, sizeof word);
                out += sizeof word;
                continue;
            }
            if ((word & highBits) != 0) {
                return {from, out};
            }
            for (int i = 0; i < 8; ++i) {
                out = escapeByte(from[i], out);
            }
        }
    }
    for (; from != to && !isNonAscii(*from); ++from) {
        out = escapeByte(*from, out);
    }
    return {from, out};
}

inline EscapedAndCopied escapeAndCopy(const char* from, const char* to, char* escaped, char* copied)
{
    std::memcpy(copied, from, static_cast<std::size_t>(to - from));
    const Escaped ends = escapeMarkup(from, to, escaped);
    return {ends.escaped, copied + (ends.read - from)};
}

// The first byte outside ASCII in [from, to), or `to`.
inline const char* findNonAscii(const char* from, const char* to)
{
    return findMarked(
        from, to, [](std::uint64_t w) { return w & highBits; }, isNonAscii);
}

// Marks with 0x80 each byte of `word` that is no ASCII letter and not '_'.
// Or-ing in 0x20 makes capitals small and moves no other byte among the
// letters; a byte from 'a' to 'z' then carries into bit 7 when 0x1F is added
// to it and not when 0x05 is, and no sum carries into the next byte.
constexpr std::uint64_t nonLetterBytes(std::uint64_t word)
{
    const std::uint64_t small = (word & low7) | (ones * 0x20);
    const std::uint64_t letters = (small + ones * 0x1F) & ~(small + ones * 0x05) & ~word & (ones * 0x80);
    return ~(letters | bytesEqualTo(word, '_')) & (ones * 0x80);
}

// The first byte in [from, to) that is no ASCII letter and not '_', or `to`.
inline const char* findNonLetter(const char* from, const char* to)
{
    return findMarked(from, to, nonLetterBytes, [](char c) {
        return !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_');
    });
}

// The first '<' in [from, to), or `to`.
inline const char* findLessThan(const char* from, const char* to)
{
    return findMarked(
        from, to, [](std::uint64_t w) { return bytesEqualTo(w, '<'); }, [](char c) { return c == '<'; });
}

// Or-ing in bit 1 folds '<' (0x3C) onto '>' (0x3E), and no other byte.
constexpr std::uint64_t angleBrackets(std::uint64_t word)
{
    return bytesEqualTo(word | ones * 2, '>');
}

// The first '<' or '>' in [from, to), or `to`.
inline const char* findAngleBracket(const char* from, const char* to)
{
    return findMarked(from, to, angleBrackets, [](char c) { return c == '<' || c == '>'; });
}

// The first '<', '>', '&' or byte outside ASCII in [from, to), or `to`.
inline const char* findAngleBracketAmpersandOrNonAscii(const char* from, const char* to)
{
    return findMarked(
        from, to, [](std::uint64_t w) { return angleBrackets(w) | bytesEqualTo(w, '&') | (w & highBits); },
        [](char c) { return c == '<' || c == '>' || c == '&' || isNonAscii(c); });
}

// The first ',' or '"' in [from, to), or `to`.
inline const char* findCommaOrQuote(const char* from, const char* to)
{
    return findMarked(
        from, to, [](std::uint64_t w) { return bytesEqualTo(w, ',') | bytesEqualTo(w, '"'); },
        [](char c) { return c == ',' || c == '"'; });
}

// The first '"', '\'' or '<' in [from, to), or `to`.
inline const char* findQuoteOrLessThan(const char* from, const char* to)
{
    return findMarked(
        from, to, [](std::uint64_t w) { return bytesEqualTo(w, '"') | bytesEqualTo(w, '\'') | bytesEqualTo(w, '<'); },
        [](char c) { return c == '"' || c == '\'' || c == '<'; });
}

// How many '"' there are in [from, to): each word's marks counted at once.
inline std::size_t countQuotes(const char* from, const char* to)
{
    std::size_t count = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; to - from >= 8; from += 8) {
            count += static_cast<std::size_t>(std::popcount(bytesEqualTo(wordAt(from), '"')));
        }
    }
    for (; from != to; ++from) {
        count += *from == '"' ? 1 : 0;
    }
    return count;
}

// Scans [from, to) back from its end for the last byte that `marks` marks, a
// word at a time, then the head a byte at a time with `isWanted`; returns
// the byte after it, or `from` when there is none.
template <typename Marks, typename IsWanted>
const char* findAfterLastMarked(const char* from, const char* to, Marks marks, IsWanted isWanted)
{
    if constexpr (std::endian::native == std::endian::little) {
        for (; to - from >= 8; to -= 8) {
            if (const std::uint64_t found = marks(wordAt(to - 8))) {
                return to - 8 + std::bit_width(found) / 8;
            }
        }
    }
    for (; to != from; --to) {
        if (isWanted(to[-1])) {
            return to;
        }
    }
    return from;
}

// Where the file name of the path [from, to) starts: just past its last '/'
// or '\\', or at `from` when it has neither.
inline const char* findFileName(const char* from, const char* to)
{
    return findAfterLastMarked(
        from, to, [](std::uint64_t w) { return bytesEqualTo(w, '/') | bytesEqualTo(w, '\\'); },
        [](char c) { return c == '/' || c == '\\'; });
}

// Writes the units at the start of the `units` UTF-16 units from `from` that
// are ASCII, each as its byte, to `out`, and returns how many there were.
inline std::size_t narrowAsciiUnits(const char* from, std::size_t units, ByteOrder order, char* out)
{
    const bool bigEndian = order == ByteOrder::bigEndian;
    std::size_t done = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Four units a word: each is ASCII when its high byte is zero and its
        // low byte below 0x80. The low bytes are then gathered into four.
        const std::uint64_t nonAscii = (bigEndian ? 0x80FFU : 0xFF80U) * 0x0001000100010001U;
        for (; units - done >= 4; done += 4) {
            const std::uint64_t word = wordAt(from + 2 * done);
            if ((word & nonAscii) != 0) {
                break;
            }
            std::uint64_t bytes = (bigEndian ? word >> 8 : word) & 0x00FF00FF00FF00FFU;
            bytes = (bytes | bytes >> 8) & 0x0000FFFF0000FFFFU;
            const auto four = static_cast<std::uint32_t>(bytes | bytes >> 16);
            std::memcpy(out + done, &four, sizeof four);
        }
    }
    for (; done < units; ++done) {
        const char16_t unit = utf16UnitAt(from + 2 * done, order);
        if (unit >= 0x80) {
            break;
        }
        out[done] = static_cast<char>(unit);
    }
    return done;
}

}  // namespace playlist2html::portable
