#include "convert_playlist.h"

#include "formats/cue_reader.h"
#include "formats/itunes_text_export.h"
#include "formats/m3u_reader.h"
#include "formats/numbered_entries.h"
#include "io/byte_sources.h"
#include "page/page_writer.h"

#include <istream>
#include <ostream>

namespace playlist2html {

PlaylistConversion::PlaylistConversion(ByteSource& playlist, const LegacyDecoder& legacy, ReadAhead readAhead)
    : legacy_(legacy), input_(playlist, readAhead)
{
    const PlaylistFormat format = input_.format();
    try {
        if (format == PlaylistFormat::xml || format == PlaylistFormat::itunesXml) {
            xml_.emplace(input_.text(), legacy_, format == PlaylistFormat::itunesXml);
        } else {
            lines_.emplace(input_.text());
        }
    } catch (const Failure& failure) {
        throw input_.placedInPlaylist(failure);
    }
}

// `title`, the playlist's path, names an HLS stream.
void PlaylistConversion::readInto(PageWriter& page, std::string_view title)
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

bool PlaylistConversion::writePage(std::string_view title, std::ostream& pageStream, std::ostream& echoStream)
{
    PageWriter page(*pageStream.rdbuf(), *echoStream.rdbuf(), title, legacy_);
    // What was converted before a failure still reaches the files.
    try {
        readInto(page, title);
    } catch (const Failure& failure) {
        page.finish(false);
        throw input_.placedInPlaylist(failure);
    } catch (...) {
        page.finish(false);  // out of memory
        throw;
    }
    const bool failed = lines_ ? lines_->failed() : xml_->failed();
    page.finish(!failed);
    if (failed) {
        throw readFailure();
    }
    if (page.pageFailed()) {
        throw Failure{FailureCode::cannotWrite, {}, page.pageError()};
    }
    return !page.echoFailed();
}

// The lines end only where the source fails; the XML reader says why it
// failed, and where.
Failure PlaylistConversion::readFailure() const
{
    if (xml_) {
        return input_.placedInPlaylist(xml_->failure());
    }
    return Failure{FailureCode::cannotRead, {}, lines_->error()};
}

void convertStream(std::istream& playlist, std::string_view title, std::ostream& page, std::ostream& echo,
                   const LegacyDecoder& legacy)
{
    StreamSource source(playlist);
    PlaylistConversion conversion(source, legacy);
    if (!conversion.writePage(title, page, echo)) {
        throw Failure{FailureCode::cannotWrite, {}, std::make_error_code(std::io_errc::stream)};
    }
}

}  // namespace playlist2html
