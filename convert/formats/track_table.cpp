#include "formats/track_table.h"

#include "failure.h"
#include "io/growable_buffer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <tuple>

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

char* TrackTable::room(std::size_t size)
{
    if (size > freeSize_) {
        const std::size_t blockBytes = std::max(blockSize, size);
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(blockBytes));
        free_ = blocks_.back().get();
        freeSize_ = blockBytes;
    }
    char* const at = free_;
    free_ += size;
    freeSize_ -= size;
    return at;
}

void TrackTable::add(std::string_view entry, std::initializer_list<std::string_view> keys)
{
    // A track's number, and a piece's size, fit 32 bits: a text of 1 GiB
    // or more never reaches here, and a library of four thousand million
    // tracks is none.
    if (size() >= std::numeric_limits<std::uint32_t>::max() - 1) {
        throw Failure{FailureCode::cannotRead, {}, {}, "too many tracks"};
    }
    std::size_t total = entry.size();
    for (const std::string_view key : keys) {
        total += key.size();
    }
    // The table is held until the playlists come, and bounded as a text is:
    // each track counts with what the table spends on it besides its bytes.
    held_ += total + sizeof(const char*) + piecesPerTrack_ * (sizeof(std::uint32_t) + sizeof(std::uint64_t));
    if (isTooLongToHold(held_)) {
        throw Failure{FailureCode::cannotRead, {}, {}, "a track table of 1 GiB or more"};
    }
    char* at = room(total);
    starts_.push_back(at);
    const auto keep = [&](std::string_view piece) {
        sizes_.push_back(static_cast<std::uint32_t>(piece.size()));
        at = std::copy(piece.begin(), piece.end(), at);
    };
    keep(entry);
    for (const std::string_view key : keys) {
        keep(key);
    }
}

// A slot holds a track's number plus one in its low half (0: free) and the
// high half of its key's hash in its high half, so that a key is compared
// only with the keys whose hash it shares, not with every one its probe
// meets, each of which lies elsewhere in memory.
void TrackTable::insert(Index& index, std::size_t kind, std::uint32_t track, std::uint64_t hash)
{
    const std::size_t mask = index.slots.size() - 1;
    const std::string_view wanted = key(kind, track);
    const std::uint64_t tag = hash & ~std::uint64_t{0xFFFFFFFF};
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        std::uint64_t& held = index.slots[slot];
        const auto heldTrack = static_cast<std::uint32_t>(held);
        if (held == 0 || ((held & ~std::uint64_t{0xFFFFFFFF}) == tag && key(kind, heldTrack - 1) == wanted)) {
            if (held != 0) {
                index.overridden[heldTrack - 1] = true;
            }
            held = tag | (track + 1);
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
    index.overridden.resize(size());
    // The slots a track goes to lie anywhere in memory: those of a batch of
    // tracks are read together, so that their cache misses overlap, before
    // each track is inserted.
    constexpr std::size_t batch = 16;
    std::array<std::uint64_t, batch> hashes{};
    const std::size_t mask = index.slots.size() - 1;
    while (index.indexed < size()) {
        const std::size_t count = std::min(batch, size() - index.indexed);
        std::uint64_t read = 0;
        for (std::size_t i = 0; i < count; ++i) {
            hashes[i] = hashOf(key(kind, index.indexed + i));
            read |= index.slots[hashes[i] & mask];
        }
        slotsRead_ |= read;
        for (std::size_t i = 0; i < count; ++i) {
            insert(index, kind, static_cast<std::uint32_t>(index.indexed + i), hashes[i]);
        }
        index.indexed += count;
    }
    index.checked = size();
}

// Which tracks a later one overrides, told without an index of every key,
// whose slots lie anywhere in memory: a filter of two bits for each key
// picks out the tracks whose key may have come before (each one that
// overrides, and a few others), and only the tracks whose hash one of those
// has are compared, sorted by hash, key and number, so that equal keys stand
// together and all but the last of them are overridden.
void TrackTable::markOverridden(std::size_t kind)
{
    Index& index = indexes_[kind];
    std::vector<std::uint64_t> hashes(size());
    std::size_t bits = 1024;
    while (bits < 16 * size()) {
        bits *= 2;
    }
    std::vector<std::uint64_t> filter(bits / 64);
    const auto seenBefore = [&](std::size_t bit) {
        const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
        const bool seen = (filter[bit / 64] & mask) != 0;
        filter[bit / 64] |= mask;
        return seen;
    };
    std::vector<std::uint64_t> suspected;  // the hashes of keys that may have come before
    for (std::size_t track = 0; track < size(); ++track) {
        const std::uint64_t hash = hashes[track] = hashOf(key(kind, track));
        const bool first = seenBefore(hash & (bits - 1));
        if (seenBefore((hash >> 32) & (bits - 1)) && first) {
            suspected.push_back(hash);
        }
    }
    index.overridden.assign(size(), false);
    std::ranges::sort(suspected);
    // A bit for each of those hashes spares most tracks the search.
    std::size_t suspectBits = 1024;
    while (suspectBits < 64 * suspected.size()) {
        suspectBits *= 2;
    }
    std::vector<bool> maySuspect(suspectBits);
    for (const std::uint64_t hash : suspected) {
        maySuspect[(hash >> 16) & (suspectBits - 1)] = true;
    }
    std::vector<std::uint32_t> sharing;  // the tracks whose hash one of those has
    for (std::size_t track = 0; track < size() && !suspected.empty(); ++track) {
        if (maySuspect[(hashes[track] >> 16) & (suspectBits - 1)] && std::ranges::binary_search(suspected, hashes[track])) {
            sharing.push_back(static_cast<std::uint32_t>(track));
        }
    }
    const auto before = [&](std::uint32_t a, std::uint32_t b) {
        return std::tuple(hashes[a], key(kind, a), a) < std::tuple(hashes[b], key(kind, b), b);
    };
    std::ranges::sort(sharing, before);
    for (std::size_t i = 0; i + 1 < sharing.size(); ++i) {
        index.overridden[sharing[i]] = key(kind, sharing[i]) == key(kind, sharing[i + 1]);
    }
    index.checked = size();
}

// A playlist mostly names its tracks in the order the collection holds them
// (an exported playlist, a history), so the track after the last one found
// is tried first: it lies beside that one, where the index's slots lie
// anywhere, and is mostly all the index is needed for. Which tracks are
// overridden is told once without the index, at the first look-up; tracks
// held after that are told as the index takes them.
std::optional<std::string_view> TrackTable::find(std::size_t kind, std::string_view wanted)
{
    Index& index = indexes_[kind];
    if (index.checked != size()) {
        if (index.checked == 0 && index.slots.empty()) {
            markOverridden(kind);
        } else {
            bringUpToDate(kind);
        }
    }
    if (index.next < size() && !index.overridden[index.next] && key(kind, index.next) == wanted) {
        return entry(index.next++);
    }
    bringUpToDate(kind);
    if (index.slots.empty()) {
        return std::nullopt;  // no track yet
    }
    const std::size_t mask = index.slots.size() - 1;
    const std::uint64_t hash = hashOf(wanted);
    const std::uint64_t tag = hash & ~std::uint64_t{0xFFFFFFFF};
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t held = index.slots[slot];
        if (held == 0) {
            return std::nullopt;
        }
        const auto heldTrack = static_cast<std::uint32_t>(held);
        if ((held & ~std::uint64_t{0xFFFFFFFF}) == tag && key(kind, heldTrack - 1) == wanted) {
            index.next = heldTrack;
            return entry(heldTrack - 1);
        }
    }
}

}  // namespace playlist2html
