#include "command_line.h"
#include "console_pause.h"
#include "convert_files.h"
#include "echo_output.h"
#include "host_file.h"
#include "messages.h"
#include "standard_output.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using namespace playlist2html;

// Whether a command-line argument is `option`, which is ASCII.
template <typename Char>
bool argumentIs(const Char* argument, std::string_view option)
{
    return std::ranges::equal(std::basic_string_view<Char>(argument), option,
                              [](Char a, char b) { return a == static_cast<Char>(b); });
}

// What a lone --help or --version asks for. With two arguments either is a
// path like any other.
template <typename Char>
std::optional<std::string_view> answerToRequest(int argc, Char* argv[])
{
    if (argc != 2) {
        return std::nullopt;
    }
#ifdef _WIN32
    const bool windowsHelp = argumentIs(argv[1], "/?");
#else
    const bool windowsHelp = false;
#endif
    if (argumentIs(argv[1], "--help") || argumentIs(argv[1], "-h") || windowsHelp) {
        return messages::usage;
    }
    if (argumentIs(argv[1], "--version")) {
        return messages::version;
    }
    return std::nullopt;
}

// Runs the conversion for the command line and reports how it ended.
template <typename Char>
int convertArguments(int argc, Char* argv[])
{
    if (argc != 3) {
        writeStandardOutput(messages::wrongArguments);
        return EXIT_FAILURE;
    }
    try {
        const std::vector<PathArgument> paths = pathArguments(argc, argv);
        const PathArgument& playlist = paths[0];
        const PathArgument& page = paths[1];
        convertPlaylist(playlist.path, page.path, playlist.text, echoOutput());
        return EXIT_SUCCESS;
    } catch (FailureCode code) {
        writeStandardOutput(messages::forFailure(code));
    } catch (...) {
        writeStandardOutput(messages::unexpectedFailure);
    }
    return EXIT_FAILURE;
}

template <typename Char>
int run(int argc, Char* argv[])
{
    keepStandardDescriptorsTaken();
    keepRunningWhenOutputCloses();
    int status = EXIT_SUCCESS;
    if (const auto answer = answerToRequest(argc, argv)) {
        writeStandardOutput(*answer);
    } else {
        status = convertArguments(argc, argv);
        pauseConsole();
    }
    // The last bytes may fail only here, as on a full disk.
    return finishStandardOutput() ? status : EXIT_FAILURE;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t* argv[])
{
    return run(argc, argv);
}
#else
int main(int argc, char* argv[])
{
    return run(argc, argv);
}
#endif
