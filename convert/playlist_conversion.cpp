#include "playlist_conversion.h"

#include "formats/aimp_playlist.h"
#include "formats/audacious_playlist.h"
#include "formats/csv_export.h"
#include "formats/cue_reader.h"
#include "formats/deadbeef_playlist.h"
#include "formats/itunes_text_export.h"
#include "formats/json_playlist.h"
#include "formats/m3u_reader.h"
#include "formats/numbered_entries.h"
#include "formats/serato_crate.h"
#include "formats/xml_playlist.h"
#include "io/byte_sources.h"
#include "page/page_writer.h"
#include "readers/line_reader.h"
#include "readers/playlist_input.h"
#include "text/utf8.h"

#include <istream>
#include <optional>
#include <ostream>

namespace playlist2html {

class PlaylistConversion::Reader {
public:
    Reader(ByteSource& playlist, const ReadOptions& options, ReadAhead readAhead);

    void readInto(PageWriter& page, std::string_view title);
    // The binary readers raise their failures.
    bool failed() const
    {
        return lines_ ? lines_->failed() : xml_ ? xml_->failed() : json_ && json_->failed();
    }
    Failure failure() const;
    // A failure a reader raised, placed in the playlist.
    Failure placed(const Failure& failure) const { return input_.placedInPlaylist(failure); }

private:
    PlaylistChoice choice_;
    PlaylistInput input_;
    std::optional<LineReader> lines_;
    std::optional<XmlPlaylist> xml_;
    std::optional<JsonPlaylist> json_;
};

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

PlaylistConversion::Reader::Reader(ByteSource& playlist, const ReadOptions& options, ReadAhead readAhead)
    : choice_(nameAsked(options.playlistName, *options.legacy)), input_(playlist, readAhead)
{
    const PlaylistFormat format = input_.format();
    try {
        if (format == PlaylistFormat::xml || format == PlaylistFormat::itunesXml) {
            // A byte-order mark tells the encoding, whatever the declaration says.
            const DeclaredEncodings* const declared = input_.byteOrderMarked() ? nullptr : options.declaredEncodings;
            xml_.emplace(input_.text(), *options.legacy, declared, format == PlaylistFormat::itunesXml);
        } else if (format == PlaylistFormat::json) {
            json_.emplace(input_.text(), choice_);
        } else if (format != PlaylistFormat::deadbeef && format != PlaylistFormat::seratoCrate) {
            lines_.emplace(input_.text());
        }
    } catch (const Failure& failure) {
        throw placed(failure);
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
    case PlaylistFormat::audacious:
        readAudaciousPlaylist(*lines_, page);
        break;
    case PlaylistFormat::aimp:
        readAimpPlaylist(*lines_, page);
        break;
    case PlaylistFormat::deadbeef:
        readDeadbeefPlaylist(input_.text(), page);
        break;
    case PlaylistFormat::seratoCrate:
        readSeratoCrate(input_.text(), page);
        break;
    case PlaylistFormat::csvExport:
        readCsvExport(*lines_, page);
        break;
    case PlaylistFormat::xml:
    case PlaylistFormat::itunesXml:
        xml_->readInto(page, choice_);
        break;
    case PlaylistFormat::json:
        json_->readInto(page);
        break;
    case PlaylistFormat::noPlaylist:
        break;  // refused when the input was told
    }
}

// Why the reads ended short: the lines end only where the source fails; the
// XML reader says why it failed, and where.
Failure PlaylistConversion::Reader::failure() const
{
    if (xml_) {
        return placed(xml_->failure());
    }
    if (json_) {
        const std::error_code error = input_.text().error();
        return Failure{FailureCode::cannotRead, {}, error, error ? "" : "JSON not well-formed, or of no playlist"};
    }
    return Failure{FailureCode::cannotRead, {}, lines_->error()};
}

PlaylistConversion::PlaylistConversion(ByteSource& playlist, const ReadOptions& options, ReadAhead readAhead)
    : legacy_(*options.legacy), reader_(std::make_unique<Reader>(playlist, options, readAhead))
{
}

PlaylistConversion::~PlaylistConversion() = default;

bool PlaylistConversion::writePage(std::string_view title, std::ostream& pageStream, std::ostream& echoStream)
{
    PageWriter page(*pageStream.rdbuf(), *echoStream.rdbuf(), title, legacy_);
    // What was converted before a failure still reaches the files.
    try {
        reader_->readInto(page, title);
    } catch (const Failure& failure) {
        page.finish(false);
        throw reader_->placed(failure);
    } catch (...) {
        page.finish(false);  // out of memory
        throw;
    }
    const bool failed = reader_->failed();
    page.finish(!failed);
    if (failed) {
        throw reader_->failure();
    }
    if (page.pageFailed()) {
        throw Failure{FailureCode::cannotWrite, {}, page.pageError()};
    }
    return !page.echoFailed();
}

void convertStream(std::istream& playlist, std::string_view title, std::ostream& page, std::ostream& echo,
                   const ReadOptions& options)
{
    StreamSource source(playlist);
    PlaylistConversion conversion(source, options);
    if (!conversion.writePage(title, page, echo)) {
        throw Failure{FailureCode::cannotWrite, {}, std::make_error_code(std::io_errc::stream)};
    }
}

}  // namespace playlist2html
