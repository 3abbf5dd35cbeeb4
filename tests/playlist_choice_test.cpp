#include "failure.h"
#include "formats/playlist_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using playlist2html::Failure;
using playlist2html::FailureCode;
using playlist2html::PlaylistChoice;

struct Playlist {
    std::string name;
    std::size_t entries;
};

// The index of the playlist chosen among `playlists`, read in order, or
// nothing; -1 where the choice raised playlistNotFound.
std::optional<int> chosen(const std::vector<Playlist>& playlists, const std::optional<std::string>& wanted)
{
    PlaylistChoice choice(wanted);
    std::optional<int> found;
    for (std::size_t i = 0; i < playlists.size(); ++i) {
        if (choice.wants(playlists[i].name) && choice.ended(playlists[i].entries)) {
            found = static_cast<int>(i);
            break;
        }
    }
    try {
        choice.finish();
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.code, FailureCode::playlistNotFound);
        EXPECT_EQ(failure.cause, "no playlist named '" + *wanted + "'");
        return -1;
    }
    return found;
}

TEST(PlaylistChoice, TheFirstWithAnEntryOrTheOneNamed)
{
    const std::vector<Playlist> library{{"Library", 0}, {"Summer", 2}, {" Road trip\t", 0}, {"Summer", 5}};
    struct Case {
        const char* what;
        std::optional<std::string> wanted;
        std::optional<int> chosen;
    };
    const Case cases[] = {
        {"none asked for: the first that gives an entry", std::nullopt, 1},
        {"the first of the name, where two have it", "Summer", 1},
        {"the one named even when it gives none; outer blanks of both do not count", "  Road trip ", 2},
        {"letter case counts", "summer", -1},
        {"inner blanks count", "Road  trip", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chosen(library, c.wanted), c.chosen) << c.what;
    }
    EXPECT_EQ(chosen({{"Empty", 0}}, std::nullopt), std::nullopt) << "none gives an entry: no choice, no failure";
}

}  // namespace
