#pragma once

#include "failure.h"

#include <string>

namespace playlist2html {

// The line that tells a user which file failed and why, in the form of
// command-line tools: what could not be done to which file (standard output
// where the failure names none), where in it, and why, in words and as the
// system's error:
//   playlist2html: cannot open 'ro/a.html': Permission denied
//   playlist2html: cannot read 'list.xspf' line 3, column 9: </titl> does not close <title>
// Bytes of the path or the cause that would drive a terminal (control
// characters) are written as \xNN. Ends in a line feed.
std::string describeFailure(const Failure& failure);

}  // namespace playlist2html
