#pragma once

#include "console/write_through_buffer.h"

namespace playlist2html {

// A closed pipe on standard output must end in a reported failure, not kill
// the process before the page is complete.
void keepRunningWhenOutputCloses();

// Where the echo goes. Redirected standard output gets the titles byte for
// byte. A terminal gets a view of them that cannot drive it: each control
// character shows as '?'. A Windows console gets them, which are UTF-8, as
// their letters.
WriteThroughBuffer& echoOutput();

}  // namespace playlist2html
