#pragma once

namespace playlist2html {

class ByteSource;
class PageWriter;

// Writes an entry for each track of a DeaDBeeF playlist (a .dbpl, binary,
// of a version its format was told to be loaded by DeaDBeeF), in order:
// "Artist - Title" from its metadata, or the display name of its URI when it
// has no title. The fields are read as DeaDBeeF reads them; a file that
// ends before they do, or that DeaDBeeF refuses midway (a decoder's name of
// 20 bytes or more, a key of 20,000 bytes or more), raises cannotRead. Only
// the track at hand is held.
void readDeadbeefPlaylist(ByteSource& bytes, PageWriter& page);

}  // namespace playlist2html
