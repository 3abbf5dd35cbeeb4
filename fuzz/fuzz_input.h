#pragma once

// How both fuzz targets read their bytes, so that they share their seeds: the
// first byte gives the length of the page title (up to 31) in its low five
// bits, in the next whether a code page was asked for (so that no XML
// declaration is read), and in the top two the playlist asked for by name:
// none, "A", "Mix" or "Caf\xE9" (in Windows-1252); the title follows it, and
// the rest is the playlist. And the streams they convert it through.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

// The targets' own checks guide no search: compiled without coverage, their
// branches add nothing to what the fuzzer tracks for each input, and it runs
// more inputs in its time.
#if defined(__clang__)
#define CHECKS_UNTRACKED __attribute__((no_sanitize("coverage")))
#else
#define CHECKS_UNTRACKED
#endif

struct FuzzInput {
    std::string_view title;
    std::string_view playlist;
    bool codePageAsked;
    std::optional<std::string> playlistName;
};

inline FuzzInput fuzzInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t titleLength = input.empty() ? 0 : data[0] % 32;
    const std::string_view rest = input.substr(input.empty() ? 0 : 1);
    const std::string_view title = rest.substr(0, titleLength);
    const bool codePageAsked = !input.empty() && (data[0] & 0x20) != 0;
    constexpr const char* names[] = {nullptr, "A", "Mix", "Caf\xE9"};
    const char* const name = input.empty() ? nullptr : names[data[0] >> 6];
    return {title, rest.substr(title.size()), codePageAsked, name ? std::optional<std::string>(name) : std::nullopt};
}

// The playlist as a stream, read where its bytes stand: a copy is costly
// under the sanitizers, at every input.
class BytesSource final : public std::streambuf {
public:
    explicit BytesSource(std::string_view bytes)
    {
        char* const begin = const_cast<char*>(bytes.data());  // never written: a get area
        setg(begin, begin, begin + bytes.size());
    }
};

// Page or echo gathered into a string that keeps its room from one input to
// the next, so that no input pays for its growth.
class TextSink final : public std::streambuf {
public:
    explicit TextSink(std::string& text) : text_(text) { text_.clear(); }

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            text_ += traits_type::to_char_type(c);
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* bytes, std::streamsize count) override
    {
        text_.append(bytes, static_cast<std::size_t>(count));
        return count;
    }

private:
    std::string& text_;
};

// The streams of one conversion: the playlist read where its bytes stand,
// and page and echo into `pageText` and `echoText`.
struct FuzzStreams {
    FuzzStreams(std::string_view playlistBytes, std::string& pageText, std::string& echoText)
        : source(playlistBytes), pageSink(pageText), echoSink(echoText)
    {
    }

    BytesSource source;
    TextSink pageSink;
    TextSink echoSink;
    std::istream playlist{&source};
    std::ostream page{&pageSink};
    std::ostream echo{&echoSink};
};
