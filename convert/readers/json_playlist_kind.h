#pragma once

#include <cstddef>
#include <string_view>

namespace playlist2html {

// Which rules read a JSON playlist.
enum class JsonPlaylistKind {
    undecided,         // not told yet
    spotifyPlaylists,  // Spotify's Playlist1.json: `playlists`
    spotifyLibrary,    // Spotify's YourLibrary.json, or a simpler list of tracks: `tracks`
    jspf,              // XSPF in JSON: `playlist`
    none,              // any other JSON: no playlist
};

// The types of JSON value the rules tell apart.
enum class JsonType { object, array, string, other };

// Tells the kind of a JSON playlist as its text streams in. The top-level
// value is an object, and the first of its keys `playlists` (an array),
// `tracks` (an array) and `playlist` (an object) with a value of that type
// tells it; the others are then ignored. A top-level array, or an object that
// ends without such a key, is no playlist.
class JsonPlaylistKindTelling {
public:
    // A value of `type` begins: the top-level value at depth 0, a member of
    // the top-level object, under `key`, at depth 1. Returns whether it is the
    // value that told the kind, the one its rules read.
    bool valueBegins(std::size_t depth, JsonType type, std::string_view key);

    // The top-level value has ended.
    void topLevelEnded();

    JsonPlaylistKind kind() const { return kind_; }

private:
    JsonPlaylistKind kind_ = JsonPlaylistKind::undecided;
};

// The kind as far as `start`, the first block of a JSON text, tells it:
// none, too, where a byte of the block shows the text not well-formed.
JsonPlaylistKind jsonPlaylistKindOf(std::string_view start);

}  // namespace playlist2html
