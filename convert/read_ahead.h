#pragma once

namespace playlist2html {

// Whether a playlist may be read ahead of the conversion: a file on a disk
// may, since its reads never wait; a FIFO, a device or a terminal may not,
// since a read waiting on one would keep the program waiting after the
// conversion stopped.
enum class ReadAhead { no, yes };

}  // namespace playlist2html
