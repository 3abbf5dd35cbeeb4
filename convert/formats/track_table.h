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
// The bytes are held in blocks that never move, and each kind's index is an
// open-addressed table of track numbers, made when a playlist first asks
// for that kind and brought up to date at each look-up.
class TrackTable {
public:
    explicit TrackTable(std::size_t keyKinds);

    // Holds a track giving `entry`, known by `keys`, one of each kind.
    void add(std::string_view entry, std::initializer_list<std::string_view> keys);

    // The entry of the track `key` of `kind` names, or nothing for none.
    std::optional<std::string_view> find(std::size_t kind, std::string_view key);

    std::size_t size() const { return pieces_.size() / piecesPerTrack_; }
    std::string_view entry(std::size_t track) const { return piece(track * piecesPerTrack_); }

private:
    struct Piece {
        const char* data;
        std::uint32_t size;
    };

    struct Index {
        std::vector<std::uint32_t> slots;  // a track's number plus one; 0 is free
        std::size_t indexed = 0;           // the tracks it holds, from the first
    };

    std::string_view piece(std::size_t at) const { return {pieces_[at].data, pieces_[at].size}; }
    std::string_view key(std::size_t kind, std::size_t track) const { return piece(track * piecesPerTrack_ + 1 + kind); }
    Piece hold(std::string_view bytes);
    void bringUpToDate(std::size_t kind);
    void insert(Index& index, std::size_t kind, std::uint32_t track);

    std::size_t piecesPerTrack_;
    std::vector<Piece> pieces_;  // each track's entry, then its keys
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;  // in the last block
    std::size_t freeSize_ = 0;
    std::vector<Index> indexes_;  // one for each kind of key
};

}  // namespace playlist2html
