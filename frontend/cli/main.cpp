#include "cli/command_line.h"
#include "cli/failure_description.h"
#include "cli/messages.h"
#include "code_pages/code_page.h"
#include "console/console_pause.h"
#include "console/echo_output.h"
#include "console/interrupt.h"
#include "console/standard_output.h"
#include "files/convert_files.h"
#include "files/host_file.h"
#include "playlist_conversion.h"

#include <charconv>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace {

using namespace playlist2html;

// The decoder for N of --code-page=N: digits, at most 65535.
std::unique_ptr<LegacyDecoder> decoderForNumber(std::string_view number)
{
    unsigned codePage = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), codePage);
    if (number.empty() || error != std::errc() || end != number.data() + number.size() || codePage > 0xFFFF) {
        return nullptr;
    }
    return decoderForCodePage(codePage);
}

// The system's code page, or Windows-1252 when the host cannot decode it.
std::unique_ptr<LegacyDecoder> systemDecoder()
{
    std::unique_ptr<LegacyDecoder> decoder = decoderForCodePage(systemCodePage());
    return decoder ? std::move(decoder) : std::make_unique<Windows1252Decoder>();
}

// Runs the conversion the command line asks for and reports how it ended:
// the fixed message, and with --verbose which file and why.
int convert(const CommandLine& command)
{
    if (command.request != Request::convert) {
        writeStandardOutput(messages::wrongArguments);
        return EXIT_FAILURE;
    }
    try {
        const std::unique_ptr<LegacyDecoder> legacy =
            command.codePage ? decoderForNumber(*command.codePage) : systemDecoder();
        if (!legacy) {
            writeStandardOutput(messages::codePageNotSupported);
            return EXIT_FAILURE;
        }
        // A code page asked for wins over the encoding a document declares.
        const HostEncodings hostEncodings;
        const ReadOptions options{.legacy = legacy.get(),
                                  .declaredEncodings = command.codePage ? nullptr : &hostEncodings,
                                  .playlistName = command.playlistName};
        convertPlaylist(command.playlist, command.page, echoOutput(), options);
        return EXIT_SUCCESS;
    } catch (const Failure& failure) {
        writeStandardOutput(messages::forFailure(failure.code));
        if (command.verbose) {
            // Shown after the message it explains; the status is a failure already.
            flushStandardOutput();
            static_cast<void>(writeStandardError(describeFailure(failure)));
        }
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
    try {
        const CommandLine command = readCommandLine(pathArguments(argc, argv));
        if (command.request == Request::help) {
            status = writeStandardOutput(messages::usage) ? EXIT_FAILURE : EXIT_SUCCESS;
        } else if (command.request == Request::version) {
            status = writeStandardOutput(messages::version) ? EXIT_FAILURE : EXIT_SUCCESS;
        } else {
            catchInterrupts();
            status = convert(command);
            if (command.pause && !pauseConsole(messages::pausePrompt)) {
                status = EXIT_FAILURE;
            }
        }
    } catch (...) {
        writeStandardOutput(messages::unexpectedFailure);
        status = EXIT_FAILURE;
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
