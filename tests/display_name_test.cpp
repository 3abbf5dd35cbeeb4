#include "text/display_name.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using playlist2html::displayName;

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
        {"http://x/a%20b.mp3", "http://x/a%20b.mp3"},
        {"plain", "plain"},
        {"mixed\\and/slashes\\track.mp3", "track"},
        {"folder.v2/track", "track"},
        {"name.", "name"},
        {"Music/", "Music/"},
        {"C:\\", "C:\\"},
        {"  \tspaced name.mp3 \t ", "spaced name"},
        {"\t\thttp://radio.example/live  ", "http://radio.example/live"},
        {"<b>&amp;.mp3", "<b>&amp;"},
        // file: URIs are decoded, then named like a path.
        {"file:///D:/Music/01%20Invisible%20(RED).mp3", "01 Invisible (RED)"},
        {"FILE:///music/100%25%20pure.ogg", "100% pure"},
        {"File:///music/a%zzb%4.mp3", "a%zzb%4"},
        {"file:///music/Bj%C3%B6rk%20-%20J%c3%b3ga.flac", "Bj\xC3\xB6rk - J\xC3\xB3ga"},
        {"file:///music/", "file:///music/"},
        {"file:///music/%41%2", "A%2"},
        {"file:///music/line%0Aend%0d.mp3", "line%0Aend%0d"},
        {"file:C:/Music/song.mp3", "song"},
    };
    std::string scratch;
    for (const NameCase& c : cases) {
        EXPECT_EQ(displayName(c.line, scratch), c.name) << c.line;
    }
}

}  // namespace
