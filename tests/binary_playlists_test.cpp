#include "binary_playlist_bytes.h"
#include "conversion_outcome.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace binary_playlist;
using conversion::convert;
using conversion::Outcome;
using playlist2html::FailureCode;

struct PlaylistCase {
    const char* what;
    std::string playlist;
    std::string echo;
};

void expectEchoes(const std::vector<PlaylistCase>& cases)
{
    for (const PlaylistCase& c : cases) {
        const Outcome outcome = convert(c.playlist);
        EXPECT_EQ(outcome.failure, std::nullopt) << c.what;
        EXPECT_EQ(outcome.echo, c.echo) << c.what;
    }
}

void expectRefused(const std::string& what, const std::string& playlist, const std::string& echo = "")
{
    const Outcome outcome = convert(playlist);
    EXPECT_EQ(outcome.failure, FailureCode::cannotRead) << what;
    EXPECT_EQ(outcome.echo, echo) << what;
}

TEST(DeadbeefPlaylist, TracksByTheirTagsInEveryVersionDeadbeefLoads)
{
    const auto tracksOf = [](unsigned minor) {
        return std::vector<std::string>{
            deadbeefTrack(minor, "/home/me/Music/Nirvana/01 Smells Like Teen Spirit.mp3",
                          {{"artist", "Nirvana"}, {"title", "Smells Like Teen Spirit"}, {":FILETYPE", "MP3"},
                           {":URI", "/home/me/Music/Nirvana/01 Smells Like Teen Spirit.mp3"}}),
            deadbeefTrack(minor, "/home/me/Music/02 Untitled.flac", {{":URI", "/home/me/Music/02 Untitled.flac"}}),
            deadbeefTrack(minor, "http://radio.example/live", {{":URI", "http://radio.example/live"}, {"title", "Night & Day"}}),
        };
    };
    const std::string entries = "Nirvana - Smells Like Teen Spirit\n02 Untitled\nNight & Day\n";
    expectEchoes({
        {"1.1, with no flags", deadbeefPlaylist(1, tracksOf(1)), entries},
        {"1.2, as DeaDBeeF writes it, the playlist's own metadata after",
         deadbeefPlaylist(2, tracksOf(2), tags({{"title", "Road Trip"}})), entries},
        {"1.2 without the playlist's metadata, as older versions wrote it",
         deadbeefPlaylist(2, tracksOf(2), ""), entries},
        {"1.3: the URI only among the properties", deadbeefPlaylist(3, tracksOf(3)), entries},
        {"a later minor version lays out as 1.3", deadbeefPlaylist(200, tracksOf(200)), entries},
        {"no tracks", deadbeefPlaylist(2, {}), ""},
    });
}

TEST(DeadbeefPlaylist, TagsAsDeadbeefStoresThem)
{
    const auto one = [](const std::vector<Tag>& metadata, const std::string& uri = "/m/a.mp3") {
        return deadbeefPlaylist(2, {deadbeefTrack(2, uri, metadata)});
    };
    expectEchoes({
        {"several values are joined with \", \", empty ones dropped",
         one({{"artist", std::string("Simon\0\0Garfunkel\0", 17)}, {"title", "The Boxer"}}),
         "Simon, Garfunkel - The Boxer\n"},
        {"of a tag given twice in any letter case the first counts",
         one({{"Title", "First"}, {"TITLE", "Second"}, {"ARTIST", "A"}, {"artist", "B"}}), "A - First\n"},
        {"an empty value, or one that begins with a NUL, is not stored",
         one({{"title", ""}, {"title", std::string("\0x", 2)}, {"title", "Stored"}}), "Stored\n"},
        {"a property replaces the one before; a NUL ends it and a key",
         one({{":URI", std::string("/m/02 Two.mp3\0/m/x.mp3", 22)}, {std::string("title\0x", 7), "T"}}), "T\n"},
        {"a blank title: the display name of the URI",
         one({{"artist", "A"}, {"title", " \t"}}, "file:///m/03%20Three.ogg"), "03 Three\n"},
        {"a value of 20,000 bytes or more is passed over",
         one({{"title", std::string(20'000, 'x')}, {"title", "Short"}}), "Short\n"},
        {"a tag's line end is a space", one({{"title", "Two\r\nlines\nhere"}}), "Two lines here\n"},
        {"other tags name nothing", one({{"album", "Album"}, {"titles", "no"}}), "a\n"},
        {"no URI and no title: no entry", one({}, ""), ""},
    });
}

TEST(DeadbeefPlaylist, AVersionDeadbeefRefusesIsNoPlaylist)
{
    const std::string track = deadbeefTrack(2, "a.mp3", {{"title", "A"}});
    for (const std::string& version : {std::string("\x01\x00", 2), std::string("\x02\x02"), std::string("\x00\x02", 2),
                                       std::string(" -")}) {
        std::string playlist = deadbeefPlaylist(2, {track});
        playlist.replace(4, 2, version);
        const Outcome outcome = convert(playlist);
        EXPECT_EQ(outcome.failure, FailureCode::cannotRead);
        EXPECT_EQ(outcome.body, "");
    }
    expectRefused("the magic alone", "DBPL");
    expectRefused("a major version without a minor", "DBPL\x01");
}

// Cut anywhere short of its end (or of its playlist metadata, which may be
// missing), a playlist is refused after the tracks before the cut.
TEST(DeadbeefPlaylist, AFileCutShortIsRefused)
{
    for (const unsigned minor : {1u, 2u, 3u}) {
        const std::string tracks = deadbeefPlaylist(minor, {deadbeefTrack(minor, "a.mp3", {{"title", "A"}}),
                                                            deadbeefTrack(minor, "b.mp3", {{"title", "B"}})},
                                                    "");
        const std::string whole = tracks + tags({{"title", "List"}});
        const std::size_t firstTrackEnd = 10 + deadbeefTrack(minor, "a.mp3", {{"title", "A"}}).size();
        for (std::size_t size = 4; size < whole.size(); ++size) {
            if (size == tracks.size() || size == tracks.size() + 1) {
                continue;  // DeaDBeeF takes fewer than two bytes there for no metadata
            }
            const Outcome outcome = convert(whole.substr(0, size));
            EXPECT_EQ(outcome.failure, FailureCode::cannotRead) << minor << " cut at " << size;
            EXPECT_EQ(outcome.echo, size >= tracks.size() ? "A\nB\n" : size >= firstTrackEnd ? "A\n" : "")
                << minor << " cut at " << size;
        }
    }
    expectRefused("a decoder's name of 20 bytes",
                  deadbeefPlaylist(2, {deadbeefTrack(2, "a.mp3", {}), deadbeefTrack(2, "b.mp3", {}, std::string(20, 'd'))}),
                  "a\n");
    expectRefused("a key of 20,000 bytes",
                  deadbeefPlaylist(2, {deadbeefTrack(2, "a.mp3", {{std::string(20'000, 'k'), "v"}})}));
    expectRefused("a playlist's key of 20,000 bytes",
                  deadbeefPlaylist(2, {deadbeefTrack(2, "a.mp3", {})}, tags({{std::string(20'000, 'k'), "v"}})),
                  "a\n");
}

// Tracks past the first blocks read whole, wherever a field falls.
TEST(DeadbeefPlaylist, FieldsAcrossTheReadsOfALongPlaylist)
{
    std::vector<std::string> tracks;
    std::string echo;
    for (int i = 0; i < 20'000; ++i) {
        const std::string title = "Track " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 37), '.');
        tracks.push_back(deadbeefTrack(2, "/m/" + std::to_string(i) + ".mp3", {{"title", title}}));
        echo += title + "\n";
    }
    expectEchoes({{"20,000 tracks", deadbeefPlaylist(2, tracks), echo}});
}

TEST(SeratoCrate, TracksByTheirPaths)
{
    const std::string sorting = record("osrt", record("tvcn", utf16BigEndian(u"song")) + record("brev", std::string(1, '\0')));
    expectEchoes({
        {"as Serato writes it: columns, then the tracks, then columns again",
         crateVersion + sorting + column(u"song") + column(u"artist") +
             track(u"music/DnB To Get Weird To II/Alix Perez - Good To Me.mp3") +
             track(u"Users/me/Music/Bj\u00f6rk - J\u00f3ga & <more>.flac") + column(u"bpm"),
         "Alix Perez - Good To Me\nBj\xC3\xB6rk - J\xC3\xB3ga & <more>\n"},
        {"a track's other records pass; of two paths the last counts; one without a path gives none",
         crateVersion +
             record("otrk", record("uadd", "\x01\x02\x03") + record("ptrk", utf16BigEndian(u"a/first.mp3")) +
                                record("ptrk", utf16BigEndian(u"b/\U0001F3B9 second.mp3"))) +
             record("otrk", record("uadd", "x")) + record("otrk", "") + track(u"  ") + track(u"c/a\r\nb.mp3"),
         "\xF0\x9F\x8E\xB9 second\na b\n"},
        {"an unpaired surrogate or an odd byte is U+FFFD",
         crateVersion + record("otrk", record("ptrk", utf16BigEndian(u"d/\xD800x") + std::string(1, '\0'))),
         "\xEF\xBF\xBDx\xEF\xBF\xBD\n"},
        {"a smart crate's rules: no track", crateVersion + column(u"song") + record("rurt", record("tvcn", "x")), ""},
        {"a longer version text", record("vrsn", utf16BigEndian(u"1.0/Serato ScratchLive Crate 2")) + track(u"a.mp3"), "a\n"},
    });
}

TEST(SeratoCrate, OtherFilesAndDamagedCratesAreRefused)
{
    for (const std::string& other : {record("vrsn", utf16BigEndian(u"2.0/Serato Scratch LIVE Database")) + track(u"a.mp3"),
                                     record("vrsn", utf16BigEndian(u"1.0/Serato ScratchLive Crat")) + track(u"a.mp3")}) {
        const Outcome outcome = convert(other);
        EXPECT_EQ(outcome.failure, FailureCode::cannotRead);
        EXPECT_EQ(outcome.body, "");
    }
    // A cut inside a record; at a record's end the crate is whole.
    const std::string whole = crateVersion + track(u"a/one.mp3") + column(u"song");
    const std::size_t firstTrackEnd = crateVersion.size() + track(u"a/one.mp3").size();
    for (std::size_t size = crateVersion.size() + 1; size < whole.size(); ++size) {
        if (size != firstTrackEnd) {
            expectRefused("cut at " + std::to_string(size), whole.substr(0, size), size > firstTrackEnd ? "one\n" : "");
        }
    }
    expectRefused("a path longer than its track",
                  crateVersion + track(u"a.mp3") + record("otrk", "ptrk" + bigEndian(100, 4) + "xx") + track(u"b.mp3"),
                  "a\n");
    expectRefused("a track's record header cut short by the track",
                  crateVersion + record("otrk", record("ptrk", utf16BigEndian(u"b.mp3")) + "ptr"));
}

}  // namespace
