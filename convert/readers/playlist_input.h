#pragma once

#include "io/byte_source.h"
#include "io/read_ahead_source.h"
#include "readers/playlist_format.h"
#include "text/utf16_decoder.h"

#include <istream>
#include <optional>

namespace playlist2html {

// A playlist's text and its format. UTF-16 (told by its byte-order mark) is
// decoded to UTF-8 as it is read; every other playlist passes byte for byte.
// An XML playlist's text begins after its byte-order mark.
// The format is decided from the first block when this is made, so that a
// playlist that cannot be read, or that is no text, fails before any page is
// touched.
class PlaylistInput {
public:
    PlaylistInput(std::istream& playlist, ReadAhead readAhead);
    PlaylistInput(const PlaylistInput&) = delete;
    PlaylistInput& operator=(const PlaylistInput&) = delete;

    PlaylistFormat format() const { return format_; }
    // Whether the text began with a byte-order mark, UTF-8's or UTF-16's,
    // which tells its encoding.
    bool byteOrderMarked() const { return byteOrderMarked_; }
    ByteSource& text() { return *text_; }

private:
    std::string_view firstBlock();

    StreamSource file_;
    ReadAheadSource readAhead_;
    LookaheadSource bytes_;  // the file, looked at for a UTF-16 byte-order mark
    std::optional<Utf16Decoder> decoder_;
    std::optional<LookaheadSource> decoded_;  // UTF-16 text as UTF-8
    LookaheadSource* text_ = &bytes_;         // what is looked at for the format, and read
    PlaylistFormat format_ = PlaylistFormat::m3u;
    bool byteOrderMarked_ = false;
};

}  // namespace playlist2html
