#include "playlist_conversion.h"

#include "formats/cue_reader.h"
#include "formats/itunes_text_export.h"
#include "formats/m3u_reader.h"
#include "formats/numbered_entries.h"
#include "formats/xml_playlist.h"
#include "page/page_writer.h"
#include "readers/line_reader.h"
#include "readers/playlist_input.h"

#include <optional>
#include <ostream>

namespace playlist2html {

class PlaylistConversion::Reader {
public:
    Reader(std::istream& playlist, const LegacyDecoder& legacy, ReadAhead readAhead);

    void readInto(PageWriter& page, std::string_view title);
    bool failed() const { return lines_ ? lines_->failed() : xml_->failed(); }

private:
    PlaylistInput input_;
    std::optional<LineReader> lines_;
    std::optional<XmlPlaylist> xml_;
};

PlaylistConversion::Reader::Reader(std::istream& playlist, const LegacyDecoder& legacy, ReadAhead readAhead)
    : input_(playlist, readAhead)
{
    const PlaylistFormat format = input_.format();
    if (format == PlaylistFormat::xml || format == PlaylistFormat::itunesXml) {
        xml_.emplace(input_.text(), legacy, format == PlaylistFormat::itunesXml);
    } else {
        lines_.emplace(input_.text());
    }
}

// `title`, the playlist's path, names an HLS stream.
void PlaylistConversion::Reader::readInto(PageWriter& page, std::string_view title)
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

PlaylistConversion::PlaylistConversion(std::istream& playlist, const LegacyDecoder& legacy, ReadAhead readAhead)
    : legacy_(legacy), reader_(std::make_unique<Reader>(playlist, legacy, readAhead))
{
}

PlaylistConversion::~PlaylistConversion() = default;

bool PlaylistConversion::writePage(std::string_view title, std::ostream& pageStream, std::ostream& echoStream)
{
    PageWriter page(*pageStream.rdbuf(), *echoStream.rdbuf(), title, legacy_);
    try {
        reader_->readInto(page, title);
    } catch (...) {
        // Out of memory: what was converted so far still reaches the files.
        page.finish(false);
        throw;
    }
    const bool failed = reader_->failed();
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
                   const LegacyDecoder& legacy)
{
    PlaylistConversion conversion(playlist, legacy);
    if (!conversion.writePage(title, page, echo)) {
        throw Failure{FailureCode::cannotWrite};
    }
}

}  // namespace playlist2html
