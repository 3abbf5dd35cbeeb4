#pragma once

#include "line_reader.h"
#include "page_writer.h"

namespace playlist2html {

// Writes an entry for each track of an M3U playlist, extended or plain: the
// title of the information line before it, or else its display name.
void readM3u(LineReader& lines, PageWriter& page);

}  // namespace playlist2html
