#pragma once

#include "io/output_buffer.h"
#include "scan/byte_scan.h"

#include <cstddef>
#include <string_view>

namespace playlist2html {

// The longest text escaped in one piece: its escaped form always fits the
// output buffer.
inline constexpr std::size_t longestHtmlPiece = (OutputBuffer::largestCapacity - escapeRoom(0)) / escapeRoom(1);

// Writes [from, to) to `out` so that it stays text in the page and the page
// stays ASCII: & < > " become &amp; &lt; &gt; &quot;, each character outside
// ASCII a reference such as &#xEB;, and every other byte passes as it is.
// The page declares no encoding, so it then reads the same whatever encoding
// a browser settles on, and a playlist cannot put markup into it. Returns the
// end, or null when the bytes are not UTF-8. `out` needs room for
// escapeRoom(to - from) bytes: no reference is longer than six bytes for
// each byte of its character.
char* writeHtmlText(const char* from, const char* to, char* out);

// The same a character at a time, for the rest of a text from its first
// byte outside ASCII, short in most entries: one pass that is also the UTF-8
// check.
char* writeHtmlCharacters(const char* from, const char* to, char* out);

// Appends `text` as writeHtmlText writes it, in pieces that fit the buffer.
// Returns false, with nothing appended, when `text` is not UTF-8.
bool appendHtmlText(OutputBuffer& out, std::string_view text);

}  // namespace playlist2html
