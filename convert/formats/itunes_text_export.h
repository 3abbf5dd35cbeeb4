#pragma once

namespace playlist2html {

class LineReader;
class PageWriter;

// Writes an entry for each row of an iTunes or Apple Music text export
// ("Text files" or "Unicode Text": a header of tab-separated column names,
// then one row a track) that is not blank: "Artist - Name", the Name alone,
// or else the display name of the Location. Columns are found by the
// header's names, not by position.
void readTextExport(LineReader& lines, PageWriter& page);

}  // namespace playlist2html
