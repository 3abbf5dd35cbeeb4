#include "io/buffer_writer.h"

#include <utility>

namespace playlist2html {

bool writeWhole(std::streambuf& target, std::string_view bytes)
{
    const auto size = static_cast<std::streamsize>(bytes.size());
    return target.sputn(bytes.data(), size) == size;
}

BufferWriter::BufferWriter(std::streambuf& target, std::size_t capacity, std::atomic<bool>& failed)
    : target_(target), capacity_(capacity), failed_(failed)
{
    // Made here, so that no hand-over runs out of memory halfway.
    queued_.reserve(buffersAStream);
    written_.reserve(buffersAStream);
    thread_ = std::thread([this] { writeQueued(); });
}

BufferWriter::~BufferWriter()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

BufferWriter::Buffer BufferWriter::handOver(Buffer full, std::size_t size)
{
    std::unique_lock lock(mutex_);
    queued_.push_back({std::move(full), size});
    changed_.notify_all();
    if (written_.empty() && made_ < buffersAStream) {
        ++made_;
        lock.unlock();
        return std::make_unique_for_overwrite<char[]>(capacity_);
    }
    changed_.wait(lock, [this] { return !written_.empty(); });
    Buffer free = std::move(written_.back());
    written_.pop_back();
    return free;
}

void BufferWriter::waitUntilWritten()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queued_.empty() && !writing_; });
}

// The thread's work: each queued buffer in turn, until the owner stops it
// with nothing left to write.
void BufferWriter::writeQueued()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !queued_.empty() || stopping_; });
        if (queued_.empty()) {
            return;
        }
        Queued next = std::move(queued_.front());
        queued_.erase(queued_.begin());
        writing_ = true;
        lock.unlock();
        if (!failed_.load() && !writeWhole(target_, std::string_view(next.buffer.get(), next.size))) {
            failed_.store(true);
        }
        lock.lock();
        writing_ = false;
        written_.push_back(std::move(next.buffer));
        changed_.notify_all();
    }
}

}  // namespace playlist2html
