#pragma once

#include "formats/playlist_choice.h"
#include "io/byte_sources.h"
#include "page/page_writer.h"

#include <utility>

namespace playlist2html {

// A playlist in JSON, read as it streams in, each entry written once the
// value that gives it has ended; the kind is told by the top-level keys (see
// json_playlist_kind.h):
// - Spotify's playlists: each item of a playlist's `items` gives its
//   track's "artistName - trackName", its episode's "showName -
//   episodeName", or its local track's "Artist - Title" from the parts of
//   its `uri`; of the playlists, the one `choice` takes;
// - Spotify's library: each of `tracks` gives "artist - track", or, where it
//   has neither, is read as a JSPF track;
// - JSPF: each of the playlist's `track` gives its `title`, else the display
//   name of its first `location` (a string, or the first of an array).
// Keys match as they are spelt; of a key given twice in an object the first
// counts, and a value of another type than its rule reads counts as none.
class JsonPlaylist {
public:
    JsonPlaylist(ByteSource& text, PlaylistChoice choice) : text_(text), choice_(std::move(choice)) {}

    // Raises playlistNotFound where the choice names no playlist of the text.
    void readInto(PageWriter& page);

    // The text was not well-formed JSON, could not be read whole, or was no
    // playlist.
    bool failed() const { return failed_; }

private:
    ByteSource& text_;
    PlaylistChoice choice_;
    bool failed_ = false;
};

}  // namespace playlist2html
