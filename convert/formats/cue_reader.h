#pragma once

namespace playlist2html {

class LineReader;
class PageWriter;

// Writes an entry for each TRACK of a CUE sheet, in order: "Performer -
// Title" when the track has a title and a performer (its own, or else the
// last one given outside a track before it: the sheet's, or its FILE
// block's), the title alone when there is no performer, and "Track NN" (the
// number as written) when it has no title; a data track (of a type other
// than AUDIO or CDG) gives none. A track's lines run to the next TRACK or
// FILE line. Only the track at hand is held.
void readCueSheet(LineReader& lines, PageWriter& page);

}  // namespace playlist2html
