#include "files/convert_files.h"

#include "console/standard_output.h"
#include "files/file_stream.h"
#include "files/host_file.h"
#include "files/page_file.h"
#include "playlist_conversion.h"

#include <optional>
#include <ostream>
#include <streambuf>
#include <system_error>
#include <utility>

namespace playlist2html {
namespace {

HostFile openPlaylist(const PathArgument& playlist)
{
    std::error_code error;
    std::optional<HostFile> file = HostFile::openToRead(playlist.path, error);
    if (!file) {
        throw Failure{FailureCode::cannotOpen, playlist.text, error};
    }
    return std::move(*file);
}

// Takes every byte and keeps none: the echo, where the page is standard
// output's own file.
class DiscardBuffer final : public std::streambuf {
protected:
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

// The conversion's read failures name no file: they are the playlist's.
Failure namedForPlaylist(Failure failure, const PathArgument& playlist)
{
    failure.path = playlist.text;
    return failure;
}

}  // namespace

void convertPlaylist(const PathArgument& playlist, const PathArgument& page, WriteThroughBuffer& echo,
                     const ReadOptions& options)
{
    HostFile playlistFile = openPlaylist(playlist);
    const std::optional<FileIdentity> identity = playlistFile.identity();
    if (sameFile(standardOutputFileIdentity(), identity)) {
        // The echo, and any message, would grow the playlist being read.
        silenceStandardOutput();
        throw Failure{FailureCode::cannotOpen, playlist.text, {}, "standard output is the playlist"};
    }
    FileSource source(playlistFile);
    const ReadAhead readAhead = playlistFile.isRegular() ? ReadAhead::yes : ReadAhead::no;
    std::optional<PlaylistConversion> conversion;
    try {
        conversion.emplace(source, options, readAhead);
    } catch (const Failure& failure) {
        throw namedForPlaylist(failure, playlist);
    }
    PageFile pageFile(page, identity);
    std::ostream pageStream(&pageFile.buffer());
    DiscardBuffer discarded;
    std::ostream echoStream(pageFile.sharesStandardOutput() ? static_cast<std::streambuf*>(&discarded) : &echo);
    bool echoed = false;
    try {
        echoed = conversion->writePage(playlist.text, pageStream, echoStream);
    } catch (const Failure& failure) {
        throw failure.code == FailureCode::cannotWrite ? pageFile.writeFailure(failure.error)
                                                       : namedForPlaylist(failure, playlist);
    }
    pageFile.finish();
    if (!echoed) {
        throw Failure{FailureCode::cannotWrite, {}, echo.error()};
    }
}

}  // namespace playlist2html
