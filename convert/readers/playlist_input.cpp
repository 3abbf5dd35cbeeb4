#include "readers/playlist_input.h"

#include "failure.h"
#include "io/growable_buffer.h"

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

PlaylistInput::PlaylistInput(std::istream& playlist, ReadAhead readAhead)
    : file_(playlist), readAhead_(file_, readAhead), bytes_(readAhead_)
{
    if (const auto order = utf16ByteOrder(bytes_.peek(2))) {
        decoder_.emplace(bytes_, *order);
        text_ = &decoded_.emplace(*decoder_);
    }
    byteOrderMarked_ = text_->peek(utf8ByteOrderMark.size()) == utf8ByteOrderMark;
    const std::string_view start = firstBlock();
    if (text_->failed()) {
        throw Failure{FailureCode::cannotRead};
    }
    format_ = formatOf(start);
    if (format_ == PlaylistFormat::notText) {
        throw Failure{FailureCode::cannotRead};
    }
    // The line reader skips a byte-order mark itself; the XML reader takes
    // only the document.
    if ((format_ == PlaylistFormat::xml || format_ == PlaylistFormat::itunesXml) &&
        text_->peek(utf8ByteOrderMark.size()) == utf8ByteOrderMark) {
        char skipped[utf8ByteOrderMark.size()];
        text_->read(skipped, sizeof skipped);
    }
}

// Blanks and line ends before the text do not count, however many: the
// block begins after them. Those that fill whole blocks are dropped in
// multiples of readAlignment, so that the readers' reads still land where
// their bytes lie in the file; the few left over are the readers' to pass.
std::string_view PlaylistInput::firstBlock()
{
    std::size_t blanks = text_->peek(utf8ByteOrderMark.size()) == utf8ByteOrderMark ? utf8ByteOrderMark.size() : 0;
    for (;;) {
        const std::string_view held = text_->peek(blanks + firstBlockSize);
        const std::size_t first = held.find_first_not_of(" \t\r\n", blanks);
        if (first != std::string_view::npos) {
            return text_->peek(first + firstBlockSize).substr(first);
        }
        if (held.size() < blanks + firstBlockSize) {
            return {};  // blanks alone, or a read failure
        }
        std::array<char, firstBlockSize> dropped;
        const std::size_t whole = held.size() / readAlignment * readAlignment;
        text_->read(dropped.data(), whole);
        blanks = held.size() - whole;
    }
}

}  // namespace playlist2html
