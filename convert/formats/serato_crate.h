#pragma once

namespace playlist2html {

class ByteSource;
class PageWriter;

// Writes an entry for each track of a Serato crate, in order: the display
// name of the path (UTF-16 big-endian) in its otrk record's ptrk record; a
// crate that lists none (a smart crate's rules) gives no entry. A crate is
// records of a tag of four bytes, a body's length of four bytes,
// big-endian, and the body; a record that the file, or the track it is in,
// ends before raises cannotRead. Only the track at hand is held.
void readSeratoCrate(ByteSource& bytes, PageWriter& page);

}  // namespace playlist2html
