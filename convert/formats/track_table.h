#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace playlist2html {

// The tracks of a library, held until its playlists come: each track's entry
// (empty where it gives none), in the order they came, found by its keys:
// one of each kind the library names tracks by (a Track ID, a path). A key
// given to two tracks names the later, as the later overrides the earlier.
// The bytes are held in blocks that never move. The track after the last
// one found is tried first; each kind's index, an open-addressed table of
// track numbers and hashes, is made when a look-up needs it and brought up
// to date at each one after.
class TrackTable {
public:
    explicit TrackTable(std::size_t keyKinds);

    // Holds a track giving `entry`, known by `keys`, one of each kind.
    void add(std::string_view entry, std::initializer_list<std::string_view> keys);

    // The entry of the track `key` of `kind` names, or nothing for none.
    std::optional<std::string_view> find(std::size_t kind, std::string_view key);

    std::size_t size() const { return starts_.size(); }
    std::string_view entry(std::size_t track) const { return piece(track, 0); }

private:
    struct Index {
        std::vector<std::uint64_t> slots;  // a track's number plus one, and its key's hash; 0 is free
        std::size_t indexed = 0;           // the tracks it holds, from the first
        std::vector<bool> overridden;      // of each track, whether a later one has its key
        std::size_t checked = 0;           // the tracks `overridden` tells of, from the first
        std::size_t next = 0;              // the track after the last one found
    };

    // A track's entry (piece 0) and its keys lie one after another.
    std::string_view piece(std::size_t track, std::size_t at) const
    {
        const std::uint32_t* const sizes = &sizes_[track * piecesPerTrack_];
        const char* data = starts_[track];
        for (std::size_t before = 0; before < at; ++before) {
            data += sizes[before];
        }
        return {data, sizes[at]};
    }
    std::string_view key(std::size_t kind, std::size_t track) const { return piece(track, 1 + kind); }
    char* room(std::size_t size);
    void markOverridden(std::size_t kind);
    void bringUpToDate(std::size_t kind);
    void insert(Index& index, std::size_t kind, std::uint32_t track, std::uint64_t hash);

    std::size_t piecesPerTrack_;
    std::vector<const char*> starts_;    // where each track's bytes start
    std::vector<std::uint32_t> sizes_;  // of each track's entry, then its keys
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;  // in the last block
    std::size_t freeSize_ = 0;
    std::vector<Index> indexes_;  // one for each kind of key
    std::uint64_t slotsRead_ = 0;  // what reading a batch's slots ahead read, kept so that the reads are made
    std::size_t held_ = 0;  // the bytes the tracks take, and what is spent on them
};

}  // namespace playlist2html
