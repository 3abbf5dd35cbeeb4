#include "readers/playlist_input.h"

#include "io/growable_buffer.h"
#include "text/ascii_text.h"

#include <algorithm>
#include <array>

namespace playlist2html {
namespace {

// Enough to tell the format from the first lines after the blank ones.
constexpr std::size_t firstBlockSize = 4096;

std::optional<ByteOrder> utf16ByteOrder(std::string_view start)
{
    if (start.starts_with("\xFF\xFE")) {
        return ByteOrder::littleEndian;
    }
    if (start.starts_with("\xFE\xFF")) {
        return ByteOrder::bigEndian;
    }
    return std::nullopt;
}

}  // namespace

PlaylistInput::PlaylistInput(ByteSource& playlist, ReadAhead readAhead) : readAhead_(playlist, readAhead), bytes_(readAhead_)
{
    if (const auto binary = binaryFormatOf(bytes_.peek(binaryStartSize))) {
        format_ = *binary;
        if (format_ == PlaylistFormat::noPlaylist) {
            throw Failure{FailureCode::cannotRead, {}, {}, "no playlist: a DeaDBeeF playlist of a version not read"};
        }
    } else {
        tellTextFormat();
    }
    if (text_->failed()) {
        throw Failure{FailureCode::cannotRead, {}, text_->error()};
    }
}

// A text's format is told from its first block, after its byte-order mark
// and any blanks and line ends.
void PlaylistInput::tellTextFormat()
{
    if (const auto order = utf16ByteOrder(bytes_.peek(2))) {
        decoder_.emplace(bytes_, *order);
        text_ = &decoded_.emplace(*decoder_);
    }
    skipByteOrderMark();
    const std::string_view start = firstBlock();
    if (text_->failed()) {
        throw Failure{FailureCode::cannotRead, {}, text_->error()};
    }
    format_ = formatOf(start);
    if (format_ == PlaylistFormat::noPlaylist) {
        raiseNoText(start);
    }
}

// The text begins after a UTF-8 byte-order mark, which a UTF-16 text's own
// mark becomes once decoded; a second one is text.
void PlaylistInput::skipByteOrderMark()
{
    byteOrderMarked_ = text_->peek(utf8ByteOrderMark.size()) == utf8ByteOrderMark;
    if (byteOrderMarked_) {
        char skipped[utf8ByteOrderMark.size()];
        skipped_ += text_->read(skipped, sizeof skipped);
    }
}

// Blanks and line ends before the text do not count, however many: the
// block begins after them. Those that fill whole blocks are dropped, a block
// at a time, and a block is whole read lines, so that the readers' reads
// still land where their bytes lie in the file; the few left over are the
// readers' to pass.
std::string_view PlaylistInput::firstBlock()
{
    static_assert(firstBlockSize % readAlignment == 0);
    for (;;) {
        const std::string_view held = text_->peek(firstBlockSize);
        const auto first = static_cast<std::size_t>(std::find_if_not(held.begin(), held.end(), isWhiteSpace) - held.begin());
        if (first != held.size()) {
            firstAt_ = first;
            return text_->peek(first + firstBlockSize).substr(first);
        }
        if (held.size() < firstBlockSize) {
            return {};  // blanks alone, or a read failure
        }
        std::array<char, firstBlockSize> dropped;
        skipped_ += text_->read(dropped.data(), dropped.size());
        blanksDropped_ = true;
    }
}

// A NUL byte among the first (see formatOf), placed where it stands, or a
// text of another kind (see formatOf).
void PlaylistInput::raiseNoText(std::string_view start) const
{
    Failure failure{FailureCode::cannotRead};
    const std::size_t nul = start.substr(0, start.find(endOfData)).find('\0');
    if (nul == std::string_view::npos) {
        failure.cause = "no playlist: a text that names no tracks, or XML damaged at its start";
        throw failure;
    }
    failure.cause = "no text playlist: a NUL byte";
    failure.byte = firstAt_ + nul + 1;
    throw placedInPlaylist(failure);
}

Failure PlaylistInput::placedInPlaylist(Failure failure) const
{
    if (decoder_) {
        failure.byte = 0;  // a place in the UTF-8 text, not in the UTF-16 file
    } else if (failure.byte != 0) {
        failure.byte += skipped_;
    }
    if (blanksDropped_) {
        failure.line = 0;
        failure.column = 0;
    }
    return failure;
}

}  // namespace playlist2html
