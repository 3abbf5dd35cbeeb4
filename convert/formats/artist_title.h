#pragma once

#include "text/ascii_text.h"

#include <string>
#include <string_view>

namespace playlist2html {

// How players name a track from its artist and title: "Artist - Title",
// each without its outer blanks, or the title alone where the artist is
// blank. Sets `entry` to it and returns false, leaving `entry` alone, where
// the title is blank: the track is then named otherwise (by its path, or its
// number), as each format says.
inline bool composeArtistTitle(std::string& entry, std::string_view artist, std::string_view title)
{
    title = withoutBlanksAround(title);
    if (title.empty()) {
        return false;
    }
    artist = withoutBlanksAround(artist);
    if (artist.empty()) {
        entry.assign(title);
    } else {
        entry.assign(artist).append(" - ").append(title);
    }
    return true;
}

}  // namespace playlist2html
