#include "cli/command_line.h"
#include "cli/messages.h"
#include "code_pages/code_page.h"
#include "console/console_pause.h"
#include "console/echo_output.h"
#include "console/standard_output.h"
#include "files/convert_files.h"
#include "files/host_file.h"
#include "playlist_conversion.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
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

// What the command line asks for: the options before the two paths, in
// any order, each at most once, and the paths.
struct CommandLine {
    std::optional<std::string> codePage;  // N of --code-page=N
    std::optional<std::string> playlist;  // NAME of --playlist=NAME
    const PathArgument* playlistPath = nullptr;
    const PathArgument* pagePath = nullptr;
};

// The last two arguments are the paths, so that `--code-page=1251 list.m3u`
// names two paths like any other two arguments; every argument before them
// is an option.
std::optional<CommandLine> commandLineOf(const std::vector<PathArgument>& arguments)
{
    if (arguments.size() < 2) {
        return std::nullopt;
    }
    CommandLine line;
    for (std::size_t i = 0; i + 2 < arguments.size(); ++i) {
        const std::string_view argument = arguments[i].text;
        constexpr std::string_view codePageOption = "--code-page=";
        constexpr std::string_view playlistOption = "--playlist=";
        std::optional<std::string>* const value = argument.starts_with(codePageOption)  ? &line.codePage
                                                  : argument.starts_with(playlistOption) ? &line.playlist
                                                                                         : nullptr;
        if (value == nullptr || value->has_value()) {
            return std::nullopt;
        }
        *value = argument.substr(argument.find('=') + 1);
    }
    line.playlistPath = &arguments[arguments.size() - 2];
    line.pagePath = &arguments.back();
    return line;
}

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

// Runs the conversion for the command line and reports how it ended.
template <typename Char>
int convertArguments(int argc, Char* argv[])
{
    try {
        const std::vector<PathArgument> arguments = pathArguments(argc, argv);
        const std::optional<CommandLine> line = commandLineOf(arguments);
        if (!line) {
            writeStandardOutput(messages::wrongArguments);
            return EXIT_FAILURE;
        }
        const std::unique_ptr<LegacyDecoder> legacy = line->codePage ? decoderForNumber(*line->codePage) : systemDecoder();
        if (!legacy) {
            writeStandardOutput(messages::codePageNotSupported);
            return EXIT_FAILURE;
        }
        // A code page asked for wins over the encoding a document declares.
        const HostEncodings hostEncodings;
        const ReadOptions options{.legacy = legacy.get(),
                                  .declaredEncodings = line->codePage ? nullptr : &hostEncodings,
                                  .playlistName = line->playlist};
        convertPlaylist(*line->playlistPath, *line->pagePath, echoOutput(), options);
        return EXIT_SUCCESS;
    } catch (const Failure& failure) {
        writeStandardOutput(messages::forFailure(failure.code));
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
        const std::error_code notShown = writeStandardOutput(*answer);
        status = notShown ? EXIT_FAILURE : EXIT_SUCCESS;
    } else {
        status = convertArguments(argc, argv);
        if (!pauseConsole(messages::pausePrompt)) {
            status = EXIT_FAILURE;
        }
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
