#pragma once

namespace playlist2html {

class LineReader;
class PageWriter;

// Writes an entry for each track of an AIMP playlist: the lines of its
// content section (after #-----CONTENT-----#, up to the next line of the
// form #-----...-----#) but the blank ones and a group's heading (a line
// beginning with '-'), each of fields split at '|': path, title, artist and
// more. A track shows as "Artist - Title", or by the display name of its
// path when its title is blank.
void readAimpPlaylist(LineReader& lines, PageWriter& page);

}  // namespace playlist2html
