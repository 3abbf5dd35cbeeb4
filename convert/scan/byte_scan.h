#pragma once

// Finds the bytes the conversion looks for, a block at a time. Which
// instruction set does it is chosen here, and known nowhere else: SSE2 on
// x86-64, which every such CPU has; the portable word scan on any other CPU,
// or when the build defines PLAYLIST2HTML_PORTABLE_SCAN.

#include "scan/byte_scan_portable.h"

#include <cstddef>
#include <cstdint>

#if (defined(__SSE2__) || defined(_M_X64)) && !defined(PLAYLIST2HTML_PORTABLE_SCAN)
#include "scan/byte_scan_sse2.h"
#define PLAYLIST2HTML_HAS_SSE2_SCAN 1
#endif

namespace playlist2html {

#ifdef PLAYLIST2HTML_HAS_SSE2_SCAN
namespace scan = sse2;
#else
namespace scan = portable;
#endif

// The first CR, LF or Ctrl-Z in [from, to), or `to`.
// Asks for the memory at `at` ahead of its use.
inline void prefetch(const void* at)
{
    scan::prefetch(at);
}

inline const char* findLineEndOrCtrlZ(const char* from, const char* to)
{
    return scan::findLineEndOrCtrlZ(from, to);
}

// Bit i set for each CR, LF or Ctrl-Z at `at + i`, for the lineEndMaskSize
// bytes from `at`.
inline constexpr std::size_t lineEndMaskSize = 64;
inline std::uint64_t lineEndMask(const char* at)
{
    return scan::lineEndMask(at);
}

// Writes [from, to) to `out` with & < > " escaped as &amp; &lt; &gt; &quot;,
// and says how far it read and where what it wrote ends. It stops short of
// a byte outside ASCII, at most a block before it; the rest is the general
// path's. `out` needs room for escapeRoom(to - from) bytes.
inline Escaped escapeMarkup(const char* from, const char* to, char* out)
{
    return scan::escapeMarkup(from, to, out);
}

constexpr std::size_t escapeRoom(std::size_t size)
{
    return 6 * size + 16;
}

// Writes [from, to) escaped, as escapeMarkup does, to `escaped` and as it is
// to `copied`, each as far as it read: the copy's length is how far.
// `copied` needs room for copyRoom(to - from) bytes.
inline EscapedAndCopied escapeAndCopy(const char* from, const char* to, char* escaped, char* copied)
{
    return scan::escapeAndCopy(from, to, escaped, copied);
}

constexpr std::size_t copyRoom(std::size_t size)
{
    return size + 16;
}

// Writes the leading UTF-16 units of the `units` from `from` that are ASCII,
// each as its byte, to `out`, and returns how many there were.
inline std::size_t narrowAsciiUnits(const char* from, std::size_t units, ByteOrder order, char* out)
{
    return scan::narrowAsciiUnits(from, units, order, out);
}

// The first byte in [from, to) that is no ASCII letter and not '_', or `to`.
inline const char* findNonLetter(const char* from, const char* to)
{
    return scan::findNonLetter(from, to);
}

// Where the file name of the path [from, to) starts: just past its last '/'
// or '\\', or at `from` when it has neither.
inline const char* findFileName(const char* from, const char* to)
{
    return scan::findFileName(from, to);
}

// The first byte outside ASCII (0x80 and above) in [from, to), or `to`.
inline const char* findNonAscii(const char* from, const char* to)
{
    return scan::findNonAscii(from, to);
}

// The first '<' in [from, to), or `to`.
inline const char* findLessThan(const char* from, const char* to)
{
    return scan::findLessThan(from, to);
}

// The first '<' or '>' in [from, to), or `to`.
inline const char* findAngleBracket(const char* from, const char* to)
{
    return scan::findAngleBracket(from, to);
}

// The first '<', '>', '&' or byte outside ASCII in [from, to), or `to`.
inline const char* findAngleBracketAmpersandOrNonAscii(const char* from, const char* to)
{
    return scan::findAngleBracketAmpersandOrNonAscii(from, to);
}

// The first ',' or '"' in [from, to), or `to`.
inline const char* findCommaOrQuote(const char* from, const char* to)
{
    return scan::findCommaOrQuote(from, to);
}

// The first '"', '\'' or '<' in [from, to), or `to`: where an attribute's
// value ends, or breaks.
inline const char* findQuoteOrLessThan(const char* from, const char* to)
{
    return scan::findQuoteOrLessThan(from, to);
}

// How many '"' there are in [from, to).
inline std::size_t countQuotes(const char* from, const char* to)
{
    return scan::countQuotes(from, to);
}

}  // namespace playlist2html
