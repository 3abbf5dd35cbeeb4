#pragma once

#include "byte_scan.h"
#include "output_buffer.h"

#include <cstddef>
#include <string_view>

namespace playlist2html {

// The longest text escaped in one piece: its escaped form always fits the
// output buffer.
inline constexpr std::size_t longestHtmlPiece = (OutputBuffer::largestCapacity - escapeRoom(0)) / escapeRoom(1);

// Appends `text`, which is UTF-8, so that it stays text in the page and the
// page stays ASCII: & < > " become &amp; &lt; &gt; &quot;, each character
// outside ASCII a reference such as &#xEB;, and every other byte passes as it
// is. The page declares no encoding, so it then reads the same whatever
// encoding a browser settles on, and a playlist cannot put markup into it.
void appendHtmlText(OutputBuffer& out, std::string_view text);

}  // namespace playlist2html
