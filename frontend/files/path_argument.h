#pragma once

#include <filesystem>
#include <string>

namespace playlist2html {

// An argument from the command line: the file it names, where it is a path,
// and its text, as the page's title and a failure show a path and as an
// option's value is read.
struct PathArgument {
    std::filesystem::path path;
    std::string text;  // the bytes as given; UTF-8 on Windows
};

}  // namespace playlist2html
