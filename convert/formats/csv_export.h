#pragma once

#include "page/page_writer.h"
#include "readers/line_reader.h"

namespace playlist2html {

// Writes an entry for each record after the header of a playlist export in
// CSV (Exportify, TuneMyMusic and the like): "Artist - Title" from the
// header's title and artist columns, the title alone, or else the display
// name of its location column (Track URI, URI, Location or Path) where the
// header has one. A line end in a field becomes a space; a record with more
// or fewer fields than the header gives its entry from the fields it has.
void readCsvExport(LineReader& lines, PageWriter& page);

}  // namespace playlist2html
