#pragma once

#include "page/page_writer.h"
#include "readers/line_reader.h"

namespace playlist2html {

// Writes an entry for each row of an iTunes or Apple Music text export
// ("Text files" or "Unicode Text": a header of tab-separated column names,
// then one row a track) that is not blank: "Artist - Name", the Name alone,
// or else the display name of the Location. Columns are found by the
// header's names, not by position.
void readTextExport(LineReader& lines, PageWriter& page);

}  // namespace playlist2html
