#pragma once

#include "files/path_argument.h"

#include <vector>

namespace playlist2html {

// The arguments after the program's own name, as the C runtime split them.
// Windows hands them over wide, so that a name in any language names exactly
// the file the user typed, not a look-alike in the ANSI code page.
#ifdef _WIN32
std::vector<PathArgument> pathArguments(int argc, wchar_t* argv[]);
#else
std::vector<PathArgument> pathArguments(int argc, char* argv[]);
#endif

}  // namespace playlist2html
