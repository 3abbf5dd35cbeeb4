#pragma once

namespace playlist2html {

class LineReader;
class PageWriter;

// Writes an entry for each track of an Audacious playlist: each uri= line
// begins a track, and the title= and artist= lines after it, up to the next
// uri= line, name it "Artist - Title" (their values percent-decoded; of a
// key given twice, the last counts); a track without a title shows by the
// display name of its URI. What comes before the first uri= line (the
// playlist's own title) and other keys name nothing. Only the track at hand
// is held.
void readAudaciousPlaylist(LineReader& lines, PageWriter& page);

}  // namespace playlist2html
