#pragma once

#include "line_reader.h"
#include "page_writer.h"

namespace playlist2html {

// Writes an entry for each numbered track of a PLS playlist, in the order of
// the numbers: TitleN, or else the display name of FileN. The entries are
// held until the end, since files list them in any order.
void readPls(LineReader& lines, PageWriter& page);

}  // namespace playlist2html
