#include "convert_playlist.h"

#include "line_reader.h"
#include "output_buffer.h"
#include "track_title.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

namespace playlist2html {
namespace {

constexpr std::string_view pageHead = "<HTML><TITLE> ";
constexpr std::string_view bodyStart = "</TITLE><BODY>";
constexpr std::string_view lineBreak = "<br>";
constexpr std::string_view pageTail = "</BODY></HTML>";

std::string_view htmlEntity(char c)
{
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    default:
        return {};
    }
}

// Whether any of the eight bytes of `word` is one of & " < >. The test for a
// zero byte is exact; or-ing in bit 2 folds '"' (0x22) onto '&' (0x26) and
// or-ing in bit 1 folds '<' (0x3C) onto '>' (0x3E), so two tests cover four.
constexpr bool holdsMarkup(std::uint64_t word)
{
    constexpr std::uint64_t ones = 0x0101010101010101U;
    constexpr std::uint64_t highBits = ones * 0x80U;
    const auto holdsByte = [](std::uint64_t bytes, unsigned char wanted) {
        const std::uint64_t zeroWhereWanted = bytes ^ (ones * wanted);
        return ((zeroWhereWanted - ones) & ~zeroWhereWanted & highBits) != 0;
    };
    return holdsByte(word | (ones * 0x04U), '&') || holdsByte(word | (ones * 0x02U), '>');
}

std::uint64_t wordAt(std::string_view text, std::size_t at)
{
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, sizeof word);
    return word;
}

// A playlist must not be able to put markup into the page. Most text holds
// none, so it is tested a word at a time, and only a word that does hold
// markup is looked at byte by byte.
void appendHtmlText(OutputBuffer& out, std::string_view text)
{
    constexpr std::size_t wordSize = sizeof(std::uint64_t);
    std::size_t plainFrom = 0;
    const auto escapeRange = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            const std::string_view entity = htmlEntity(text[i]);
            if (!entity.empty()) {
                out.append(text.substr(plainFrom, i - plainFrom));
                out.append(entity);
                plainFrom = i + 1;
            }
        }
    };
    std::size_t at = 0;
    for (; text.size() - at >= wordSize; at += wordSize) {
        if (holdsMarkup(wordAt(text, at))) {
            escapeRange(at, at + wordSize);
        }
    }
    // The tail is tested as the text's last whole word, which overlaps words
    // already escaped: a clean one proves the tail clean.
    const bool cleanTail = at == text.size() ||
                           (text.size() >= wordSize && !holdsMarkup(wordAt(text, text.size() - wordSize)));
    if (!cleanTail) {
        escapeRange(at, text.size());
    }
    out.append(text.substr(plainFrom));
}

// Stops early only when the page cannot be written; the echo is best effort
// until the end.
void writeEntries(LineReader& lines, OutputBuffer& page, OutputBuffer& echo)
{
    std::string_view line;
    while (!page.failed() && lines.next(line)) {
        if (const auto entry = trackTitle(line)) {
            appendHtmlText(page, *entry);
            page.append(lineBreak);
            echo.append(*entry);
            echo.append("\n");
        }
    }
}

// Some hosts open a directory as a stream that fails on its first read; a
// directory is never a playlist.
std::ifstream openPlaylist(const std::string& path)
{
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        throw FailureCode::cannotOpen;
    }
    std::ifstream playlist(path, std::ios::binary);
    if (!playlist.is_open()) {
        throw FailureCode::cannotOpen;
    }
    return playlist;
}

// Compares file identities, so that a link or another spelling of the
// playlist's path is caught too. A page that does not exist yet is never the
// playlist.
bool namesSameFile(const std::string& first, const std::string& second)
{
    std::error_code missing;
    return std::filesystem::equivalent(first, second, missing);
}

}  // namespace

void convertPlaylist(std::string playlistPath, std::string pagePath)
{
    std::ifstream playlist = openPlaylist(playlistPath);
    if (namesSameFile(playlistPath, pagePath)) {
        throw FailureCode::cannotOpen;
    }
    std::ofstream page(pagePath, std::ios::binary | std::ios::trunc);
    if (!page.is_open()) {
        throw FailureCode::cannotOpen;
    }
    convertStream(playlist, playlistPath, page, std::cout);
    page.close();
    if (page.fail()) {
        throw FailureCode::cannotWrite;
    }
}

void convertStream(std::istream& playlist, std::string_view title, std::ostream& pageStream,
                   std::ostream& echoStream)
{
    LineReader lines(playlist);
    OutputBuffer page(*pageStream.rdbuf());
    OutputBuffer echo(*echoStream.rdbuf());

    page.append(pageHead);
    appendHtmlText(page, title);
    page.append(bodyStart);
    try {
        writeEntries(lines, page, echo);
    } catch (...) {
        // Out of memory: what was converted so far still reaches the files.
        page.flush();
        echo.flush();
        throw;
    }
    // A page cut short by a failure keeps no tail, so it does not look whole.
    if (!lines.failed() && !page.failed()) {
        page.append(pageTail);
    }
    page.flush();
    echo.flush();
    if (lines.failed()) {
        throw FailureCode::cannotRead;
    }
    if (page.failed() || echo.failed()) {
        throw FailureCode::cannotWrite;
    }
}

}  // namespace playlist2html
