#pragma once

#include "failure.h"

#include <string>

namespace playlist2html {

// The line that tells a user which file failed and why, in the form of
// command-line tools: "playlist2html: cannot open 'ro/a.html': Permission
// denied". Bytes of the path or the cause that would drive a terminal
// (control characters) are written as \xNN. Ends in a line feed.
std::string describeFailure(const Failure& failure);

}  // namespace playlist2html
