#pragma once

#include "byte_source.h"
#include "failure.h"
#include "io/byte_sources.h"
#include "io/read_ahead_source.h"
#include "readers/playlist_format.h"
#include "text/utf16_decoder.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace playlist2html {

// A playlist's bytes and its format. A binary playlist, told by its first
// bytes, passes byte for byte. A text in UTF-16 (told by its byte-order mark)
// is decoded to UTF-8 as it is read, and every other text passes byte for
// byte; the text begins after its byte-order mark.
// The format is decided from the first block when this is made, so that a
// playlist that cannot be read, or that is no text, fails before any page is
// touched.
class PlaylistInput {
public:
    PlaylistInput(ByteSource& playlist, ReadAhead readAhead);
    PlaylistInput(const PlaylistInput&) = delete;
    PlaylistInput& operator=(const PlaylistInput&) = delete;

    PlaylistFormat format() const { return format_; }
    // Whether the text began with a byte-order mark, UTF-8's or UTF-16's,
    // which tells its encoding.
    bool byteOrderMarked() const { return byteOrderMarked_; }
    ByteSource& text() { return *text_; }
    const ByteSource& text() const { return *text_; }

    // A failure a reader of text() placed in it, placed in the playlist:
    // its byte counted in the file, where the text is the file's bytes, and
    // its line and column only where the text holds every line.
    Failure placedInPlaylist(Failure failure) const;

private:
    void tellTextFormat();
    void skipByteOrderMark();
    std::string_view firstBlock();
    [[noreturn]] void raiseNoText(std::string_view start) const;

    ReadAheadSource readAhead_;
    LookaheadSource bytes_;  // the file, looked at for a UTF-16 byte-order mark
    std::optional<Utf16Decoder> decoder_;
    std::optional<LookaheadSource> decoded_;  // UTF-16 text as UTF-8
    LookaheadSource* text_ = &bytes_;         // what is looked at for the format, and read
    PlaylistFormat format_ = PlaylistFormat::m3u;
    // The bytes of the text read before the readers' text: its byte-order
    // mark and the blanks dropped.
    std::uint64_t skipped_ = 0;
    bool blanksDropped_ = false;
    std::size_t firstAt_ = 0;  // where the first block starts after them
    bool byteOrderMarked_ = false;
};

}  // namespace playlist2html
