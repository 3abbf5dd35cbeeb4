#pragma once

#include "byte_scan.h"
#include "output_buffer.h"

#include <cstddef>
#include <string_view>

namespace playlist2html {

// The longest text escaped in one piece: its escaped form always fits the
// output buffer.
inline constexpr std::size_t longestHtmlPiece = (OutputBuffer::largestCapacity - escapeRoom(0)) / escapeRoom(1);

// Appends `text` so that it stays text in the page: & < > " become &amp; &lt;
// &gt; &quot;, and every other byte passes as it is. A playlist must not be
// able to put markup into the page.
void appendHtmlText(OutputBuffer& out, std::string_view text);

// Appends the page's title. The page declares no encoding, so a title that is
// valid UTF-8 has each character outside ASCII written as a reference such as
// &#xEB; and reads right whatever encoding the browser settles on. Any other
// title passes byte for byte, as appendHtmlText does.
void appendHtmlTitle(OutputBuffer& out, std::string_view title);

}  // namespace playlist2html
