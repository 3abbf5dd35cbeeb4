#include "command_line.h"
#include "console_pause.h"
#include "convert_playlist.h"
#include "echo_output.h"
#include "messages.h"

#include <cstdlib>
#include <iostream>
#include <string_view>
#include <vector>

namespace {

using namespace playlist2html;

void report(std::string_view message)
{
    std::cout << message << std::flush;
}

// Runs the conversion for the command line and reports how it ended.
template <typename Char>
int convertArguments(int argc, Char* argv[])
{
    if (argc != 3) {
        report(messages::wrongArguments);
        return EXIT_FAILURE;
    }
    try {
        const std::vector<PathArgument> paths = pathArguments(argc, argv);
        const PathArgument& playlist = paths[0];
        const PathArgument& page = paths[1];
        convertPlaylist(playlist.path, page.path, playlist.text, echoOutput());
        return EXIT_SUCCESS;
    } catch (FailureCode code) {
        report(messages::forFailure(code));
    } catch (...) {
        report(messages::unexpectedFailure);
    }
    return EXIT_FAILURE;
}

template <typename Char>
int run(int argc, Char* argv[])
{
    keepRunningWhenOutputCloses();
    const int status = convertArguments(argc, argv);
    pauseConsole();
    return status;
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
