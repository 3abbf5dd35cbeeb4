#include "readers/json_playlist_kind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using playlist2html::JsonPlaylistKind;

struct KindCase {
    const char* what;
    std::string start;
    JsonPlaylistKind kind;
};

TEST(JsonPlaylistKind, TheFirstTopLevelKeyWithItsTypeTells)
{
    const std::string longValue = "\"" + std::string(5000, 'x') + "\"";
    const std::vector<KindCase> cases = {
        {"Spotify's playlists", "{\n  \"playlists\": [\n", JsonPlaylistKind::spotifyPlaylists},
        {"Spotify's library", "{\"tracks\": [{\"artist\": \"A\"", JsonPlaylistKind::spotifyLibrary},
        {"JSPF", "{\"playlist\": {\"title\": \"Mix\"", JsonPlaylistKind::jspf},
        {"the first of the keys tells", "{\"other\": 1, \"playlist\": {}, \"playlists\": []}", JsonPlaylistKind::jspf},
        {"a key with a value of another type does not", "{\"playlist\": \"default\", \"tracks\": [",
         JsonPlaylistKind::spotifyLibrary},
        {"nor a key below the top level", "{\"settings\": {\"playlists\": []}, \"tracks\": [",
         JsonPlaylistKind::spotifyLibrary},
        {"keys match as they are spelt", "{\"Tracks\": [], \"PLAYLISTS\": []}", JsonPlaylistKind::none},
        {"an app's own file", "{\"volume\": 3, \"playlist\": \"default\"}", JsonPlaylistKind::none},
        {"a top-level array", "[{\"tracks\": []}]", JsonPlaylistKind::none},
        {"a byte of the block that breaks the text", "{\"volume\": 3,, \"tracks\": []", JsonPlaylistKind::none},
        {"a block that ends before a key tells", "{\"description\": " + longValue, JsonPlaylistKind::undecided},
        {"the block's end, not the text's, cuts a value", "{\"volume\": 3", JsonPlaylistKind::undecided},
        {"a break after the kind is told is the reading's", "{\"tracks\": [,", JsonPlaylistKind::spotifyLibrary},
    };
    for (const KindCase& c : cases) {
        EXPECT_EQ(playlist2html::jsonPlaylistKindOf(c.start), c.kind) << c.what;
    }
}

}  // namespace
