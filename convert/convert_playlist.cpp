#include "convert_playlist.h"

#include "cue_reader.h"
#include "line_reader.h"
#include "m3u_reader.h"
#include "numbered_entries.h"
#include "page_writer.h"
#include "playlist_input.h"
#include "text_export_reader.h"
#include "xml_playlist.h"

#include <fstream>
#include <optional>
#include <ostream>
#include <system_error>

namespace playlist2html {
namespace {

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

// A playlist ready to be read: its format told, and for XML its root read,
// before any page is touched.
class PlaylistEntries {
public:
    explicit PlaylistEntries(std::istream& playlist) : input_(playlist)
    {
        const PlaylistFormat format = input_.format();
        if (format == PlaylistFormat::xml || format == PlaylistFormat::itunesXml) {
            xml_.emplace(input_.text(), format == PlaylistFormat::itunesXml);
        } else {
            lines_.emplace(input_.text());
        }
    }

    // `title`, the playlist's path, names an HLS stream.
    void readInto(PageWriter& page, std::string_view title)
    {
        switch (input_.format()) {
        case PlaylistFormat::m3u:
            readM3u(*lines_, page);
            break;
        case PlaylistFormat::hls:
            readHls(*lines_, page, title);
            break;
        case PlaylistFormat::pls:
            readNumberedEntries(*lines_, page, plsKeys);
            break;
        case PlaylistFormat::iniAsx:
            readNumberedEntries(*lines_, page, iniAsxKeys);
            break;
        case PlaylistFormat::potPlayer:
            readNumberedEntries(*lines_, page, potPlayerKeys);
            break;
        case PlaylistFormat::mpcHc:
            readNumberedEntries(*lines_, page, mpcHcKeys);
            break;
        case PlaylistFormat::cue:
            readCueSheet(*lines_, page);
            break;
        case PlaylistFormat::textExport:
            readTextExport(*lines_, page);
            break;
        case PlaylistFormat::xml:
        case PlaylistFormat::itunesXml:
            xml_->readInto(page);
            break;
        case PlaylistFormat::notText:
            break;  // refused when the input was told
        }
    }

    bool failed() const { return lines_ ? lines_->failed() : xml_->failed(); }

private:
    PlaylistInput input_;
    std::optional<LineReader> lines_;
    std::optional<XmlPlaylist> xml_;
};

// Raises cannotRead when the playlist fails and cannotWrite when a write to
// the page or the echo does; the page keeps what was written before.
void writePage(PlaylistEntries& playlist, std::string_view title, std::ostream& pageStream, std::ostream& echoStream)
{
    PageWriter page(*pageStream.rdbuf(), *echoStream.rdbuf(), title);
    try {
        playlist.readInto(page, title);
    } catch (...) {
        // Out of memory: what was converted so far still reaches the files.
        page.finish(false);
        throw;
    }
    page.finish(!playlist.failed());
    if (playlist.failed()) {
        throw FailureCode::cannotRead;
    }
    if (page.pageFailed() || page.echoFailed()) {
        throw FailureCode::cannotWrite;
    }
}

}  // namespace

void convertPlaylist(std::filesystem::path playlistPath, std::filesystem::path pagePath,
                     std::string_view title, std::ostream& echo)
{
    std::ifstream playlistFile = openPlaylist(playlistPath);
    if (namesSameFile(playlistPath, pagePath)) {
        throw FailureCode::cannotOpen;
    }
    PlaylistEntries playlist(playlistFile);
    std::ofstream page(pagePath, std::ios::binary | std::ios::trunc);
    if (!page.is_open()) {
        throw FailureCode::cannotOpen;
    }
    writePage(playlist, title, page, echo);
    page.close();
    if (page.fail()) {
        throw FailureCode::cannotWrite;
    }
}

void convertStream(std::istream& playlistStream, std::string_view title, std::ostream& page, std::ostream& echo)
{
    PlaylistEntries playlist(playlistStream);
    writePage(playlist, title, page, echo);
}

}  // namespace playlist2html
