// Holds the converter to the reference converter: for any bytes, the page,
// the echo and the outcome must be the same.

#include "fuzz_input.h"
#include "playlist_conversion.h"
#include "reference_converter.h"
#include "stand_in_encodings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

namespace {

// What the converter gave, in the reference's terms; an outcome the
// reference never has is its own failure code, past the reference's.
struct Result {
    std::string page;
    std::string echo;
    int outcome;
};

int outcomeOf(playlist2html::FailureCode code)
{
    switch (code) {
    case playlist2html::FailureCode::cannotRead:
        return static_cast<int>(reference::Outcome::cannotRead);
    case playlist2html::FailureCode::codePageNotSupported:
        return static_cast<int>(reference::Outcome::codePageNotSupported);
    case playlist2html::FailureCode::playlistNotFound:
        return static_cast<int>(reference::Outcome::playlistNotFound);
    default:
        return 100 + static_cast<int>(code);
    }
}

Result converted(std::string_view playlist, std::string_view title, const playlist2html::ReadOptions& options)
{
    static std::string pageText;
    static std::string echoText;
    FuzzStreams streams(playlist, pageText, echoText);
    int outcome = static_cast<int>(reference::Outcome::written);
    try {
        playlist2html::convertStream(streams.playlist, title, streams.page, streams.echo, options);
    } catch (const playlist2html::Failure& failure) {
        outcome = outcomeOf(failure.code);
    } catch (const std::exception&) {
        outcome = 200;
    }
    return {pageText, echoText, outcome};
}

// Bytes as a C string literal would spell them, so that every one shows.
std::string spelled(std::string_view bytes)
{
    std::string shown;
    for (const char c : bytes) {
        if (c >= ' ' && c <= '~' && c != '\\') {
            shown += c;
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(c));
            shown += escape;
        }
    }
    return shown;
}

void report(const char* what, std::string_view fast, std::string_view truth)
{
    std::fprintf(stderr, "%s differs\n  converter: %s\n  reference: %s\n", what, spelled(fast).c_str(),
                 spelled(truth).c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto [title, playlist, codePageAsked, playlistName] = fuzzInput(data, size);
    const standIn::Encodings encodings;
    const Result fast = converted(playlist, title,
                                  {.declaredEncodings = codePageAsked ? nullptr : &encodings, .playlistName = playlistName});
    const reference::Conversion truth = reference::convert(
        playlist, title, {.declaredEncodings = codePageAsked ? nullptr : standIn::characters, .playlistName = playlistName});
    const bool sameOutcome = fast.outcome == static_cast<int>(truth.outcome);
    if (!sameOutcome) {
        report("the outcome", std::to_string(fast.outcome), std::to_string(static_cast<int>(truth.outcome)));
    }
    if (fast.page != truth.page) {
        report("the page", fast.page, truth.page);
    }
    if (fast.echo != truth.echo) {
        report("the echo", fast.echo, truth.echo);
    }
    if (!sameOutcome || fast.page != truth.page || fast.echo != truth.echo) {
        std::abort();
    }
    return 0;
}
