#include "cli/command_line.h"

#ifdef _WIN32
#include <windows.h>

#include <stdexcept>
#include <string_view>
#endif

namespace playlist2html {

#ifdef _WIN32

namespace {

std::string toUtf8(std::wstring_view wide)
{
    if (wide.empty()) {
        return {};
    }
    const int wideLength = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (length <= 0) {
        throw std::runtime_error("an argument cannot be written as UTF-8");
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, text.data(), length, nullptr, nullptr);
    return text;
}

}  // namespace

std::vector<PathArgument> pathArguments(int argc, wchar_t* argv[])
{
    std::vector<PathArgument> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.push_back({std::filesystem::path(argv[i]), toUtf8(argv[i])});
    }
    return arguments;
}

#else

// Paths are bytes here; they pass untouched.
std::vector<PathArgument> pathArguments(int argc, char* argv[])
{
    std::vector<PathArgument> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.push_back({std::filesystem::path(argv[i]), argv[i]});
    }
    return arguments;
}

#endif

}  // namespace playlist2html
