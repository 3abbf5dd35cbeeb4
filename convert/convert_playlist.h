#pragma once

#include "failure.h"
#include "formats/playlist_choice.h"
#include "formats/xml_playlist.h"
#include "legacy_decoder.h"
#include "readers/line_reader.h"
#include "readers/playlist_input.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace playlist2html {

class PageWriter;

// How a playlist is read, as the command line asks.
struct ReadOptions {
    // An entry, or the title, that is not UTF-8 is read in this code page;
    // never null.
    const LegacyDecoder* legacy = &windows1252Decoder();
    // The encodings an XML document may declare, read in place of `legacy`;
    // null where a code page was asked for, which wins over a declaration.
    const DeclaredEncodings* declaredEncodings = nullptr;
    // Of a file that holds several playlists, the one of this name (its
    // bytes as given: UTF-8, or else read with `legacy`), in place of the
    // first that gives an entry. Files of one playlist do not read it.
    std::optional<std::string> playlistName = std::nullopt;
};

// A playlist ready to be converted: its format is told, and for XML its
// root read, when it is made, so that a playlist that cannot be read fails
// (cannotRead) before its owner opens any page.
class PlaylistConversion {
public:
    // Raises codePageNotSupported for an XML document that declares an
    // encoding none of `options` reads.
    explicit PlaylistConversion(std::istream& playlist, const ReadOptions& options = {},
                                ReadAhead readAhead = ReadAhead::no);

    // Writes the page titled `title` (the playlist path as the user gave it)
    // to `page` and one line per entry to `echo`, and flushes `echo`; `page`
    // is left for its owner to flush and close, and check. Raises cannotRead
    // when the playlist fails and cannotWrite when a write to the page does;
    // the page keeps what was written before the failure, and
    // playlistNotFound, with nothing written, when no playlist has the name
    // asked for. Returns whether
    // the echo was written whole: when only the echo fails, the page is
    // still complete.
    bool writePage(std::string_view title, std::ostream& page, std::ostream& echo);

private:
    void readInto(PageWriter& page, std::string_view title);

    const LegacyDecoder& legacy_;
    PlaylistChoice choice_;
    PlaylistInput input_;
    std::optional<LineReader> lines_;
    std::optional<XmlPlaylist> xml_;
};

// The whole conversion over streams: reads `playlist` (any format read,
// UTF-8 or UTF-16), as PlaylistConversion; a playlist that is no playlist
// raises cannotRead before anything is written, and a failed echo raises
// cannotWrite too.
void convertStream(std::istream& playlist, std::string_view title, std::ostream& page, std::ostream& echo,
                   const ReadOptions& options = {});

}  // namespace playlist2html
