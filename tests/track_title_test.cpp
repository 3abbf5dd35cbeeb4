#include "track_title.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

using playlist2html::displayName;
using playlist2html::isTrackLine;
using playlist2html::trackTitle;

struct TitleCase {
    const char* what;
    std::string_view line;
    std::optional<std::string_view> title;
};

const TitleCase titleCases[] = {
    {"information line", "#EXTINF:123,Artist - Title", "Artist - Title"},
    {"commas in the title stay in it", "#EXTINF:200,Crosby, Stills & Nash, Live", "Crosby, Stills & Nash, Live"},
    {"quoted attribute commas are skipped",
     R"(#EXTINF:-1 tvg-name="News, 24h" group-title="News",News 24h)", "News 24h"},
    {"unbalanced quote: the first comma splits", R"(#EXTINF:-1 tvg-name="News, 24h)", R"( 24h)"},
    {"every comma quoted: the first comma splits", R"(#EXTINF:-1 a="x,y" b="z,w")", R"(y" b="z,w")"},
    {"quotes inside the title stay", R"(#EXTINF:1,Say "Hi", twice)", R"(Say "Hi", twice)"},
    {"tag in lower case", "#extinf:5,quiet", "quiet"},
    {"tag in mixed case", "#ExtInf:5,mixed", "mixed"},
    {"comma as last byte: empty title", "#EXTINF:5,", ""},
    {"blanks around the title are kept", "#EXTINF:5,  spaced  ", "  spaced  "},
    {"bytes outside ASCII pass", "#EXTINF:5,Bj\xC3\xB6rk", "Bj\xC3\xB6rk"},
    {"no comma", "#EXTINF:5 no title", std::nullopt},
    {"bare tag", "#EXTINF:", std::nullopt},
    {"tag without its colon", "#EXTINF,Title", std::nullopt},
    {"header line", "#EXTM3U", std::nullopt},
    {"track path with a comma", "Music/Crosby, Stills & Nash/01.mp3", std::nullopt},
    {"group directive with a comma", "#EXTGRP:Rock, Pop", std::nullopt},
    {"playlist directive with a comma", "#PLAYLIST:Mine, all mine", std::nullopt},
    {"artist directive with a comma", "#EXTART:Simon, Garfunkel", std::nullopt},
    {"tag not at the start", " #EXTINF:5,Indented", std::nullopt},
    {"empty line", "", std::nullopt},
    {"non-ASCII letter folding is not applied", "#EXT\xC4\xB0NF:5,x", std::nullopt},
};

TEST(TrackTitle, TableOfLines)
{
    for (const TitleCase& c : titleCases) {
        EXPECT_EQ(trackTitle(c.line), c.title) << c.what << ": " << c.line;
    }
}

struct NameCase {
    std::string_view line;
    std::string_view name;
};

TEST(DisplayName, TableOfTrackLines)
{
    const NameCase cases[] = {
        {"Music/Bj\xC3\xB6rk/03 J\xC3\xB3ga.flac", "03 J\xC3\xB3ga"},
        {"D:\\Rips\\Earth, Wind & Fire\\September.mp3", "September"},
        {"Music/.hidden", ".hidden"},
        {"two.dots.ogg", "two.dots"},
        {"http://radio.example/live?a=1", "http://radio.example/live?a=1"},
        {"rtsp://cam.example/feed.sdp", "rtsp://cam.example/feed.sdp"},
        {"plain", "plain"},
        {"mixed\\and/slashes\\track.mp3", "track"},
        {"folder.v2/track", "track"},
        {"name.", "name"},
        {"Music/", "Music/"},
        {"C:\\", "C:\\"},
        {"  spaced name.mp3  ", "  spaced name"},
        {"<b>&amp;.mp3", "<b>&amp;"},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(displayName(c.line), c.name) << c.line;
    }
}

TEST(TrackLine, WhichLinesNameTracks)
{
    for (const std::string_view line : {"a.mp3", " x", "\tx", "http://x", "-", "Music/#1.mp3"}) {
        EXPECT_TRUE(isTrackLine(line)) << line;
    }
    for (const std::string_view line : {"", " ", "\t \t", "#EXTM3U", "#EXTINF:1,A", "#", "# comment"}) {
        EXPECT_FALSE(isTrackLine(line)) << line;
    }
}

}  // namespace
