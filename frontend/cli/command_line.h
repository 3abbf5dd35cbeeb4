#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace playlist2html {

// An argument from the command line: the file it names, where it is a path,
// and its text, as the page's title shows a path and as an option's value is
// read.
struct PathArgument {
    std::filesystem::path path;
    std::string text;  // the bytes as given; UTF-8 on Windows
};

// The arguments after the program's own name, as the C runtime split them.
// Windows hands them over wide, so that a name in any language names exactly
// the file the user typed, not a look-alike in the ANSI code page.
#ifdef _WIN32
std::vector<PathArgument> pathArguments(int argc, wchar_t* argv[]);
#else
std::vector<PathArgument> pathArguments(int argc, char* argv[]);
#endif

}  // namespace playlist2html
