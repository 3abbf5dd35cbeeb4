#include "files/convert_files.h"

#include "console/standard_output.h"
#include "convert_playlist.h"
#include "files/file_stream.h"
#include "files/host_file.h"
#include "files/page_file.h"

#include <istream>
#include <ostream>

namespace playlist2html {

void convertPlaylist(const std::filesystem::path& playlistPath, const std::filesystem::path& pagePath,
                     std::string_view title, std::ostream& echo, const ReadOptions& options)
{
    std::optional<HostFile> playlistFile = HostFile::openToRead(playlistPath);
    if (!playlistFile) {
        throw Failure{FailureCode::cannotOpen};
    }
    const std::optional<FileIdentity> playlist = playlistFile->identity();
    if (sameFile(standardOutputFileIdentity(), playlist)) {
        // The echo, and any message, would grow the playlist being read.
        silenceStandardOutput();
        throw Failure{FailureCode::cannotOpen};
    }
    FileReadBuffer playlistBuffer(*playlistFile);
    std::istream playlistStream(&playlistBuffer);
    const ReadAhead readAhead = playlistFile->isRegular() ? ReadAhead::yes : ReadAhead::no;
    PlaylistConversion conversion(playlistStream, options, readAhead);
    PageFile page(pagePath, playlist);
    std::ostream pageStream(&page.buffer());
    const bool echoed = conversion.writePage(title, pageStream, echo);
    page.finish();
    if (!echoed) {
        throw Failure{FailureCode::cannotWrite};
    }
}

}  // namespace playlist2html
