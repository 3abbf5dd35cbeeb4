#pragma once

#include "byte_source.h"
#include "failure.h"
#include "legacy_decoder.h"
#include "read_ahead.h"

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace playlist2html {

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

// A playlist ready to be converted: its format is told, for XML its root
// read and for JSON its first block, when it is made, so that a playlist
// that cannot be read fails (cannotRead) before its owner opens any page. A
// read failure carries the source's error, or what is wrong and where (its
// path is the owner's to give). An XML document that declares an encoding
// none of the options' decoders reads fails so too (codePageNotSupported).
class PlaylistConversion {
public:
    explicit PlaylistConversion(ByteSource& playlist, const ReadOptions& options = {},
                                ReadAhead readAhead = ReadAhead::no);
    ~PlaylistConversion();
    PlaylistConversion(const PlaylistConversion&) = delete;
    PlaylistConversion& operator=(const PlaylistConversion&) = delete;

    // Writes the page titled `title` (the playlist path as the user gave it)
    // to `page` and one line per entry to `echo`, and flushes `echo`; `page`
    // is left for its owner to flush and close, and check. Raises cannotRead
    // when the playlist fails and cannotWrite when a write to the page does;
    // the page keeps what was written before the failure. Raises
    // playlistNotFound, with no entry written, when no playlist of a file of
    // several has the name asked for. Returns whether the echo was written
    // whole: when only the echo fails, the page is still complete.
    bool writePage(std::string_view title, std::ostream& page, std::ostream& echo);

private:
    // The playlist's input and the reader of its format, which no user of
    // the conversion needs to see.
    class Reader;

    const LegacyDecoder& legacy_;
    std::unique_ptr<Reader> reader_;
};

// The whole conversion over streams: reads `playlist` (any format read,
// UTF-8 or UTF-16), as PlaylistConversion; a playlist that is no playlist
// raises cannotRead before anything is written, and a failed echo raises
// cannotWrite too. A stream that fails tells no system error: its failure
// is an iostream error.
void convertStream(std::istream& playlist, std::string_view title, std::ostream& page, std::ostream& echo,
                   const ReadOptions& options = {});

}  // namespace playlist2html
