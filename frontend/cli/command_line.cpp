#include "cli/command_line.h"

#include <string_view>

#ifdef _WIN32
#include <windows.h>

#include <stdexcept>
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

namespace {

constexpr std::string_view codePageOption = "--code-page=";
constexpr std::string_view playlistOption = "--playlist=";
constexpr std::string_view endOfOptions = "--";

#ifdef _WIN32
constexpr bool windowsHelp = true;  // /? as cmd.exe's own commands take it
#else
constexpr bool windowsHelp = false;  // /? is a path like any other
#endif

std::optional<Request> requestOf(std::string_view argument)
{
    if (argument == "--help" || argument == "-h" || (windowsHelp && argument == "/?")) {
        return Request::help;
    }
    if (argument == "--version") {
        return Request::version;
    }
    return std::nullopt;
}

// Takes `argument` into `command` when it is an option; says whether it was.
bool tookOption(CommandLine& command, std::string_view argument)
{
    if (argument.starts_with(codePageOption)) {
        command.codePage = std::string(argument.substr(codePageOption.size()));
    } else if (argument.starts_with(playlistOption)) {
        command.playlistName = std::string(argument.substr(playlistOption.size()));
    } else if (argument == "--no-pause") {
        command.pause = false;
    } else if (argument == "--verbose") {
        command.verbose = true;
    } else {
        return false;
    }
    return true;
}

}  // namespace

CommandLine readCommandLine(const std::vector<PathArgument>& arguments)
{
    CommandLine command;
    if (arguments.size() == 1) {
        if (const std::optional<Request> request = requestOf(arguments[0].text)) {
            command.request = *request;
            return command;
        }
    }
    std::size_t first = 0;
    while (first < arguments.size() && tookOption(command, arguments[first].text)) {
        ++first;
    }
    if (first < arguments.size() && arguments[first].text == endOfOptions) {
        ++first;
    }
    if (arguments.size() - first == 2) {
        command.request = Request::convert;
        command.playlist = arguments[first];
        command.page = arguments[first + 1];
    }
    return command;
}

}  // namespace playlist2html
