#pragma once

// Finds the bytes the conversion looks for, a block at a time. Which
// instruction set does it is chosen here, and known nowhere else: SSE2 on
// x86-64, which every such CPU has; the portable word scan on any other CPU,
// or when the build defines PLAYLIST2HTML_PORTABLE_SCAN.

#include "byte_scan_portable.h"

#if (defined(__SSE2__) || defined(_M_X64)) && !defined(PLAYLIST2HTML_PORTABLE_SCAN)
#include "byte_scan_sse2.h"
#define PLAYLIST2HTML_HAS_SSE2_SCAN 1
#endif

namespace playlist2html {

#ifdef PLAYLIST2HTML_HAS_SSE2_SCAN
namespace scan = sse2;
#else
namespace scan = portable;
#endif

// The first CR, LF or Ctrl-Z in [from, to), or `to`.
inline const char* findLineEndOrCtrlZ(const char* from, const char* to)
{
    return scan::findLineEndOrCtrlZ(from, to);
}

// The first of & < > " in [from, to), or `to`.
inline const char* findMarkup(const char* from, const char* to)
{
    return scan::findMarkup(from, to);
}

// The first ',' or '"' in [from, to), or `to`.
inline const char* findCommaOrQuote(const char* from, const char* to)
{
    return scan::findCommaOrQuote(from, to);
}

}  // namespace playlist2html
