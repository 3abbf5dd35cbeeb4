#include "files/convert_files.h"

#include "console/standard_output.h"
#include "files/file_stream.h"
#include "files/host_file.h"
#include "files/page_file.h"
#include "playlist_conversion.h"

#include <istream>
#include <ostream>
#include <streambuf>

namespace playlist2html {
namespace {

// Takes every byte and keeps none: the echo, where the page is standard
// output's own file.
class DiscardBuffer final : public std::streambuf {
protected:
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

}  // namespace

void convertPlaylist(const std::filesystem::path& playlistPath, const std::filesystem::path& pagePath,
                     std::string_view title, std::ostream& echo, const LegacyDecoder& legacy)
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
    PlaylistConversion conversion(playlistStream, legacy, readAhead);
    PageFile page(pagePath, playlist);
    std::ostream pageStream(&page.buffer());
    DiscardBuffer discarded;
    std::ostream noEcho(&discarded);
    const bool echoed = conversion.writePage(title, pageStream, page.sharesStandardOutput() ? noEcho : echo);
    page.finish();
    if (!echoed) {
        throw Failure{FailureCode::cannotWrite};
    }
}

}  // namespace playlist2html
