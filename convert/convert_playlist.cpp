#include "convert_playlist.h"

#include "html_text.h"
#include "line_reader.h"
#include "output_buffer.h"
#include "track_title.h"

#include <fstream>
#include <ostream>
#include <system_error>

namespace playlist2html {
namespace {

constexpr std::string_view pageHead = "<HTML><TITLE> ";
constexpr std::string_view bodyStart = "</TITLE><BODY>";
constexpr std::string_view lineBreak = "<br>";
constexpr std::string_view pageTail = "</BODY></HTML>";

void writeEntry(std::string_view entry, OutputBuffer& page, OutputBuffer& echo)
{
    appendHtmlText(page, entry);
    page.append(lineBreak);
    echo.append(entry);
    echo.append("\n");
}

// Each information line with a title gives that title. A track line gives
// its display name unless the last information line since the track before
// it gave a title. Stops early only when the page cannot be written; the echo
// is best effort until the end.
void writeEntries(LineReader& lines, OutputBuffer& page, OutputBuffer& echo)
{
    bool trackIsTitled = false;
    std::string_view line;
    while (!page.failed() && lines.next(line)) {
        // Track lines first: they never begin with '#', so most lines are
        // told apart by their first byte.
        if (isTrackLine(line)) {
            if (!trackIsTitled) {
                writeEntry(displayName(line), page, echo);
            }
            trackIsTitled = false;
        } else if (const auto title = trackTitle(line)) {
            writeEntry(*title, page, echo);
            trackIsTitled = true;
        } else if (isInformationLine(line)) {
            trackIsTitled = false;
        }
    }
}

// Some hosts open a directory as a stream that fails on its first read; a
// directory is never a playlist.
std::ifstream openPlaylist(const std::filesystem::path& path)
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
bool namesSameFile(const std::filesystem::path& first, const std::filesystem::path& second)
{
    std::error_code missing;
    return std::filesystem::equivalent(first, second, missing);
}

}  // namespace

void convertPlaylist(std::filesystem::path playlistPath, std::filesystem::path pagePath,
                     std::string_view title, std::ostream& echo)
{
    std::ifstream playlist = openPlaylist(playlistPath);
    if (namesSameFile(playlistPath, pagePath)) {
        throw FailureCode::cannotOpen;
    }
    std::ofstream page(pagePath, std::ios::binary | std::ios::trunc);
    if (!page.is_open()) {
        throw FailureCode::cannotOpen;
    }
    convertStream(playlist, title, page, echo);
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
    appendHtmlTitle(page, title);
    page.append(bodyStart);
    try {
        writeEntries(lines, page, echo);
    } catch (...) {
        // Out of memory: what was converted so far still reaches the files.
        page.drain();
        echo.flush();
        throw;
    }
    // A page cut short by a failure keeps no tail, so it does not look whole.
    if (!lines.failed() && !page.failed()) {
        page.append(pageTail);
    }
    // The page's last bytes may fail only when its owner closes it.
    page.drain();
    echo.flush();
    if (lines.failed()) {
        throw FailureCode::cannotRead;
    }
    if (page.failed() || echo.failed()) {
        throw FailureCode::cannotWrite;
    }
}

}  // namespace playlist2html
