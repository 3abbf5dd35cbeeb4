#pragma once

#include <filesystem>
#include <string>

namespace playlist2html {

// A path from the command line: the file it names, and its text as the page's
// title and a failure show it.
struct PathArgument {
    std::filesystem::path path;
    std::string text;  // the bytes as given; UTF-8 on Windows
};

}  // namespace playlist2html
