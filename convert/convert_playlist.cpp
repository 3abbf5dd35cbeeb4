#include "convert_playlist.h"

#include "line_reader.h"
#include "output_buffer.h"
#include "track_title.h"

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

// A playlist must not be able to put markup into the page.
void appendHtmlText(OutputBuffer& out, std::string_view text)
{
    std::size_t plainFrom = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string_view entity = htmlEntity(text[i]);
        if (entity.empty()) {
            continue;
        }
        out.append(text.substr(plainFrom, i - plainFrom));
        out.append(entity);
        plainFrom = i + 1;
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
