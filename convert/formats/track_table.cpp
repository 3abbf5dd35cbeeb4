#include "formats/track_table.h"

#include "failure.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace playlist2html {
namespace {

constexpr std::size_t blockSize = 1 << 20;

// A word at a time, each mixed in by a multiplication, and the whole mixed
// again, so that keys alike but for their last bytes (numbers, paths in one
// folder) spread over the table.
std::uint64_t hashOf(std::string_view key)
{
    constexpr std::uint64_t multiplier = 0x9FB21C651E98DF25U;
    std::uint64_t hash = key.size() * 0x9E3779B97F4A7C15U;
    const auto mix = [&](std::uint64_t word) {
        hash = (hash ^ word) * multiplier;
        hash ^= hash >> 29;
    };
    std::size_t at = 0;
    for (; at + 8 <= key.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, key.data() + at, sizeof word);
        mix(word);
    }
    if (at < key.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, key.data() + at, key.size() - at);
        mix(word);
    }
    hash ^= hash >> 32;
    hash *= 0xD6E8FEB86659FD93U;
    return hash ^ (hash >> 32);
}

}  // namespace

TrackTable::TrackTable(std::size_t keyKinds) : piecesPerTrack_(1 + keyKinds), indexes_(keyKinds) {}

TrackTable::Piece TrackTable::hold(std::string_view bytes)
{
    if (bytes.size() > freeSize_) {
        const std::size_t size = std::max(blockSize, bytes.size());
        blocks_.push_back(std::make_unique<char[]>(size));
        free_ = blocks_.back().get();
        freeSize_ = size;
    }
    char* const at = free_;
    if (!bytes.empty()) {
        std::memcpy(at, bytes.data(), bytes.size());
    }
    free_ += bytes.size();
    freeSize_ -= bytes.size();
    return {at, static_cast<std::uint32_t>(bytes.size())};
}

void TrackTable::add(std::string_view entry, std::initializer_list<std::string_view> keys)
{
    // A track's number, and a piece's size, fit 32 bits: a text of 1 GiB
    // or more never reaches here, and a library of four thousand million
    // tracks is none.
    if (size() >= std::numeric_limits<std::uint32_t>::max() - 1) {
        throw Failure{FailureCode::cannotRead, {}, {}, "too many tracks"};
    }
    pieces_.push_back(hold(entry));
    for (const std::string_view key : keys) {
        pieces_.push_back(hold(key));
    }
}

void TrackTable::insert(Index& index, std::size_t kind, std::uint32_t track)
{
    const std::size_t mask = index.slots.size() - 1;
    const std::string_view wanted = key(kind, track);
    for (std::size_t slot = hashOf(wanted) & mask;; slot = (slot + 1) & mask) {
        std::uint32_t& held = index.slots[slot];
        if (held == 0 || key(kind, held - 1) == wanted) {
            held = track + 1;
            return;
        }
    }
}

// Indexes the tracks added since, growing the table to keep it at most
// half full.
void TrackTable::bringUpToDate(std::size_t kind)
{
    Index& index = indexes_[kind];
    if (index.indexed == size()) {
        return;
    }
    if (2 * size() > index.slots.size()) {
        std::size_t slots = 64;
        while (slots < 2 * size()) {
            slots *= 2;
        }
        index.slots.assign(slots, 0);
        index.indexed = 0;
    }
    for (; index.indexed < size(); ++index.indexed) {
        insert(index, kind, static_cast<std::uint32_t>(index.indexed));
    }
}

std::optional<std::string_view> TrackTable::find(std::size_t kind, std::string_view wanted)
{
    bringUpToDate(kind);
    const Index& index = indexes_[kind];
    if (index.slots.empty()) {
        return std::nullopt;  // no track yet
    }
    const std::size_t mask = index.slots.size() - 1;
    for (std::size_t slot = hashOf(wanted) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t held = index.slots[slot];
        if (held == 0) {
            return std::nullopt;
        }
        if (key(kind, held - 1) == wanted) {
            return entry(held - 1);
        }
    }
}

}  // namespace playlist2html
