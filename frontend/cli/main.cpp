#include "cli/command_line.h"
#include "cli/messages.h"
#include "code_pages/code_page.h"
#include "console/console_pause.h"
#include "console/echo_output.h"
#include "console/standard_output.h"
#include "convert_playlist.h"
#include "files/convert_files.h"
#include "files/host_file.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace playlist2html;

// Whether a command-line argument is `option`, which is ASCII.
template <typename Char>
bool argumentIs(std::basic_string_view<Char> argument, std::string_view option)
{
    return std::ranges::equal(argument, option, [](Char a, char b) { return a == static_cast<Char>(b); });
}

template <typename Char>
bool argumentIs(const Char* argument, std::string_view option)
{
    return argumentIs(std::basic_string_view<Char>(argument), option);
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

constexpr std::string_view codePageOption = "--code-page=";

// The N of --code-page=N, each character that is not a digit as '?' (which
// no number reads), or nothing for any other argument.
template <typename Char>
std::optional<std::string> codePageAsked(const Char* argument)
{
    const std::basic_string_view<Char> text(argument);
    if (text.size() < codePageOption.size() || !argumentIs(text.substr(0, codePageOption.size()), codePageOption)) {
        return std::nullopt;
    }
    std::string number;
    for (const Char c : text.substr(codePageOption.size())) {
        number += c >= '0' && c <= '9' ? static_cast<char>(c) : '?';
    }
    return number;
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
    const std::optional<std::string> codePage = argc == 4 ? codePageAsked(argv[1]) : std::nullopt;
    if (argc != 3 && !codePage) {
        writeStandardOutput(messages::wrongArguments);
        return EXIT_FAILURE;
    }
    try {
        const std::unique_ptr<LegacyDecoder> legacy = codePage ? decoderForNumber(*codePage) : systemDecoder();
        if (!legacy) {
            writeStandardOutput(messages::codePageNotSupported);
            return EXIT_FAILURE;
        }
        const int skipped = codePage ? 1 : 0;
        const std::vector<PathArgument> paths = pathArguments(argc - skipped, argv + skipped);
        const PathArgument& playlist = paths[0];
        const PathArgument& page = paths[1];
        // A code page asked for wins over the encoding a document declares.
        const HostEncodings hostEncodings;
        const ReadOptions options{.legacy = legacy.get(), .declaredEncodings = codePage ? nullptr : &hostEncodings};
        convertPlaylist(playlist.path, page.path, playlist.text, echoOutput(), options);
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
        writeStandardOutput(*answer);
    } else {
        status = convertArguments(argc, argv);
        pauseConsole(messages::pausePrompt);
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
