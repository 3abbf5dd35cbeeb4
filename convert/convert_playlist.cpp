#include "convert_playlist.h"

#include "formats/cue_reader.h"
#include "formats/itunes_text_export.h"
#include "formats/m3u_reader.h"
#include "formats/numbered_entries.h"
#include "page/page_writer.h"
#include "text/utf8.h"

#include <ostream>

namespace playlist2html {

namespace {

// The name of the playlist asked for, as characters: UTF-8, as a path is
// read, or else in the legacy code page.
std::optional<std::string> nameAsked(const std::optional<std::string>& bytes, const LegacyDecoder& legacy)
{
    if (!bytes || isValidUtf8(*bytes)) {
        return bytes;
    }
    std::string name;
    legacy.appendDecoded(name, *bytes);
    return name;
}

}  // namespace

PlaylistConversion::PlaylistConversion(std::istream& playlist, const ReadOptions& options, ReadAhead readAhead)
    : legacy_(*options.legacy), choice_(nameAsked(options.playlistName, legacy_)), input_(playlist, readAhead)
{
    const PlaylistFormat format = input_.format();
    if (format == PlaylistFormat::xml || format == PlaylistFormat::itunesXml) {
        // A byte-order mark tells the encoding, whatever the declaration says.
        const DeclaredEncodings* const declared = input_.byteOrderMarked() ? nullptr : options.declaredEncodings;
        xml_.emplace(input_.text(), legacy_, declared, format == PlaylistFormat::itunesXml);
    } else {
        lines_.emplace(input_.text());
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
        xml_->readInto(page, choice_);
        break;
    case PlaylistFormat::notText:
        break;  // refused when the input was told
    }
}

bool PlaylistConversion::writePage(std::string_view title, std::ostream& pageStream, std::ostream& echoStream)
{
    PageWriter page(*pageStream.rdbuf(), *echoStream.rdbuf(), title, legacy_);
    try {
        readInto(page, title);
    } catch (...) {
        // Out of memory: what was converted so far still reaches the files.
        page.finish(false);
        throw;
    }
    const bool failed = lines_ ? lines_->failed() : xml_->failed();
    page.finish(!failed);
    if (failed) {
        throw Failure{FailureCode::cannotRead};
    }
    if (page.pageFailed()) {
        throw Failure{FailureCode::cannotWrite};
    }
    return !page.echoFailed();
}

void convertStream(std::istream& playlist, std::string_view title, std::ostream& page, std::ostream& echo,
                   const ReadOptions& options)
{
    PlaylistConversion conversion(playlist, options);
    if (!conversion.writePage(title, page, echo)) {
        throw Failure{FailureCode::cannotWrite};
    }
}

}  // namespace playlist2html
