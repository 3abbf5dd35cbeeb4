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

#include <charconv>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace {

using namespace playlist2html;

// Every playlist format is read as ASCII before any entry is decoded, so a
// code page that reads ASCII otherwise (EBCDIC, UTF-7) is of no use.
bool readsAsciiAsAscii(const LegacyDecoder& decoder)
{
    std::string ascii;
    for (char c = 1; c != 0x7F; ++c) {
        ascii += c;
    }
    std::string decoded;
    decoder.appendDecoded(decoded, ascii);
    return decoded == ascii;
}

// The decoder for Windows code page `codePage`, or null when it is not
// supported. Windows-1252 is the conversion's own table on every host, so
// that both read it alike.
std::unique_ptr<LegacyDecoder> decoderFor(unsigned codePage)
{
    if (codePage == 1252) {
        return std::make_unique<Windows1252Decoder>();
    }
    std::unique_ptr<LegacyDecoder> decoder = hostDecoder(codePage);
    return decoder && readsAsciiAsAscii(*decoder) ? std::move(decoder) : nullptr;
}

// The decoder for N of --code-page=N: digits, at most 65535.
std::unique_ptr<LegacyDecoder> decoderForNumber(std::string_view number)
{
    unsigned codePage = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), codePage);
    if (number.empty() || error != std::errc() || end != number.data() + number.size() || codePage > 0xFFFF) {
        return nullptr;
    }
    return decoderFor(codePage);
}

// The system's code page, or Windows-1252 when the host cannot decode it.
std::unique_ptr<LegacyDecoder> systemDecoder()
{
    std::unique_ptr<LegacyDecoder> decoder = decoderFor(systemCodePage());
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
        convertPlaylist(command.playlist, command.page, echoOutput(), *legacy);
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
