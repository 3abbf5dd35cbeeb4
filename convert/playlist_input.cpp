#include "playlist_input.h"

#include "failure_code.h"

namespace playlist2html {
namespace {

// Enough to see past a byte-order mark and the blank lines before the first
// line that tells the format.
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

PlaylistInput::PlaylistInput(std::istream& playlist) : file_(playlist), bytes_(file_)
{
    if (const auto order = utf16ByteOrder(bytes_.peek(2))) {
        decoder_.emplace(bytes_, *order);
        text_ = &decoded_.emplace(*decoder_);
    }
    const std::string_view start = text_->peek(firstBlockSize);
    if (text_->failed()) {
        throw FailureCode::cannotRead;
    }
    format_ = formatOf(start);
    // The line reader skips a byte-order mark itself; the XML reader takes
    // only the document.
    if (format_ == PlaylistFormat::xml && start.starts_with(utf8ByteOrderMark)) {
        char skipped[utf8ByteOrderMark.size()];
        text_->read(skipped, sizeof skipped);
    }
}

}  // namespace playlist2html
