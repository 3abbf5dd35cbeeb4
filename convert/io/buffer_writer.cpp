#include "io/buffer_writer.h"

#include <utility>

namespace playlist2html {

bool writeWhole(std::streambuf& target, std::string_view bytes)
{
    const auto size = static_cast<std::streamsize>(bytes.size());
    return target.sputn(bytes.data(), size) == size;
}

BufferWriter::BufferWriter(std::streambuf& target, std::size_t capacity)
    : target_(target), capacity_(capacity), thread_([this] { writeQueued(); })
{
}

BufferWriter::~BufferWriter()
{
    queue_.stop();
    thread_.join();
}

BufferWriter::Buffer BufferWriter::handOver(Buffer full, std::size_t size)
{
    queue_.putFull({std::move(full), size});
    std::optional<Queued> written = queue_.takeEmptyIfThere();
    if (!written && made_ < buffersAStream) {
        ++made_;
        return std::make_unique_for_overwrite<char[]>(capacity_);
    }
    if (!written) {
        // Only a stopped queue gives none, and only its owner stops it.
        written = queue_.takeEmpty();
    }
    return std::move(written->buffer);
}

// The thread's work: each queued buffer in turn, until the owner stops it
// with nothing left to write.
void BufferWriter::writeQueued()
{
    while (std::optional<Queued> next = queue_.takeFull()) {
        if (!queue_.failed() && !writeWhole(target_, std::string_view(next->buffer.get(), next->size))) {
            queue_.fail(std::make_error_code(std::io_errc::stream));
        }
        queue_.giveBack(std::move(*next));
    }
}

}  // namespace playlist2html
