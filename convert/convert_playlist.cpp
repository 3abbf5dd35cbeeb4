#include "convert_playlist.h"

#include "line_reader.h"
#include "m3u_reader.h"
#include "page_writer.h"
#include "playlist_input.h"
#include "pls_reader.h"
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
    PlaylistEntries(std::istream& playlist, const LegacyDecoder& legacy) : input_(playlist)
    {
        if (input_.format() == PlaylistFormat::xml) {
            xml_.emplace(input_.text(), legacy);
        } else {
            lines_.emplace(input_.text());
        }
    }

    void readInto(PageWriter& page)
    {
        switch (input_.format()) {
        case PlaylistFormat::m3u:
            readM3u(*lines_, page);
            break;
        case PlaylistFormat::pls:
            readPls(*lines_, page);
            break;
        case PlaylistFormat::xml:
            xml_->readInto(page);
            break;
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
void writePage(PlaylistEntries& playlist, std::string_view title, std::ostream& pageStream, std::ostream& echoStream,
               const LegacyDecoder& legacy)
{
    PageWriter page(*pageStream.rdbuf(), *echoStream.rdbuf(), title, legacy);
    try {
        playlist.readInto(page);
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
                     std::string_view title, std::ostream& echo, const LegacyDecoder& legacy)
{
    std::ifstream playlistFile = openPlaylist(playlistPath);
    if (namesSameFile(playlistPath, pagePath)) {
        throw FailureCode::cannotOpen;
    }
    PlaylistEntries playlist(playlistFile, legacy);
    std::ofstream page(pagePath, std::ios::binary | std::ios::trunc);
    if (!page.is_open()) {
        throw FailureCode::cannotOpen;
    }
    writePage(playlist, title, page, echo, legacy);
    page.close();
    if (page.fail()) {
        throw FailureCode::cannotWrite;
    }
}

void convertStream(std::istream& playlistStream, std::string_view title, std::ostream& page, std::ostream& echo,
                   const LegacyDecoder& legacy)
{
    PlaylistEntries playlist(playlistStream, legacy);
    writePage(playlist, title, page, echo, legacy);
}

}  // namespace playlist2html
