#pragma once

#include "files/path_argument.h"

#include <optional>
#include <string>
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

enum class Request { convert, help, version, wrongArguments };

// What the command line asks for, and how.
struct CommandLine {
    Request request = Request::wrongArguments;
    std::optional<std::string> codePage;  // the N of --code-page=N, as given
    std::optional<std::string> playlistName;  // the NAME of --playlist=NAME, as given
    bool pause = true;                    // false with --no-pause
    bool verbose = false;                 // --verbose
    PathArgument playlist;                // with the page, what is converted
    PathArgument page;
};

// Options come first, in any order (the last of one given twice counts),
// and `--` ends them; the playlist and the page follow, so an argument that
// is no option begins the paths. Alone, --help, -h (and /? on Windows) and
// --version are requests; anything else is the argument error, which still
// knows whether to pause.
CommandLine readCommandLine(const std::vector<PathArgument>& arguments);

}  // namespace playlist2html
