#include "console.h"
#include "convert_playlist.h"
#include "messages.h"

#include <cstdlib>
#include <iostream>
#include <string_view>

namespace {

using namespace playlist2html;

void report(std::string_view message)
{
    std::cout << message << std::flush;
}

// Runs the conversion for the command line and reports how it ended.
int convertArguments(int argc, char* argv[])
{
    if (argc != 3) {
        report(messages::wrongArguments);
        return EXIT_FAILURE;
    }
    try {
        convertPlaylist(argv[1], argv[2]);
        return EXIT_SUCCESS;
    } catch (FailureCode code) {
        report(messages::forFailure(code));
    } catch (...) {
        report(messages::unexpectedFailure);
    }
    return EXIT_FAILURE;
}

}  // namespace

int main(int argc, char* argv[])
{
    keepRunningWhenOutputCloses();
    const int status = convertArguments(argc, argv);
    pauseConsole();
    return status;
}
