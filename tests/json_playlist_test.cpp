#include "conversion_outcome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using conversion::convert;
using conversion::EntriesCase;
using conversion::Outcome;
using playlist2html::FailureCode;

// Each playlist as it is written, and as UTF-16 with a byte-order mark, as
// an editor may save it.
void expectEntries(const std::vector<EntriesCase>& cases)
{
    conversion::expectEntries(cases, [](const std::string& playlist) {
        std::string utf16 = "\xFF\xFE";
        for (const char c : playlist) {
            utf16 += c;
            utf16 += '\0';
        }
        const bool ascii = std::ranges::none_of(playlist, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        return ascii ? std::vector<std::string>{playlist, utf16} : std::vector<std::string>{playlist};
    });
}

// A Spotify playlist item of each kind, as the data download writes them.
std::string trackItem(const std::string& artist, const std::string& name)
{
    return "{\"track\": {\"trackName\": \"" + name + "\", \"artistName\": \"" + artist +
           "\", \"albumName\": \"Album\", \"trackUri\": \"spotify:track:0yzlTUrglADnFIqm31Y73W\"}, \"episode\": null, "
           "\"audiobook\": null, \"localTrack\": null, \"addedDate\": \"2025-08-29\"}";
}

std::string playlist(const std::string& name, const std::vector<std::string>& items)
{
    std::string text = "{\"name\": \"" + name + "\", \"lastModifiedDate\": \"2025-08-29\", \"collaborators\": [\n], \"items\": [";
    for (const std::string& item : items) {
        text += (text.ends_with('[') ? "\n" : ",\n") + item;
    }
    return text + "\n], \"description\": null, \"numberOfFollowers\": 0}";
}

std::string playlists(const std::vector<std::string>& lists)
{
    std::string text = "{\n  \"playlists\": [";
    for (const std::string& list : lists) {
        text += (text.ends_with('[') ? "\n" : ",\n") + list;
    }
    return text + "\n  ]\n}\n";
}

TEST(JsonPlaylist, SpotifyPlaylistsTheFirstWithAnEntry)
{
    const std::string episode =
        "{\"track\": null, \"episode\": {\"episodeName\": \"Ep. 12\", \"showName\": \"Music Talk\", "
        "\"episodeUri\": \"spotify:episode:x\"}, \"localTrack\": null}";
    const std::string local = "{\"track\": null, \"episode\": null, \"localTrack\": {\"uri\": "
                              "\"spotify:local:Daft+Punk:Discovery:One+More+Time%3A+Edit:320\"}}";
    expectEntries({
        {"an empty playlist, then one of a track, an episode and a local file, then one more",
         playlists({playlist("Empty", {}), playlist("Road Trip", {trackItem("Dizzy", "Twist"), episode, local}),
                    playlist("Later", {trackItem("Not", "Read")})}),
         "Dizzy - Twist\nMusic Talk - Ep. 12\nDaft Punk - One More Time: Edit\n"},
        {"a playlist of items that give none is passed over, as one without items",
         playlists({"{\"name\": \"No items\"}",
                    playlist("Nothing", {"{\"track\": null, \"episode\": null, \"audiobook\": {\"name\": \"Book\"}, "
                                         "\"localTrack\": null}",
                                         trackItem("Artist", " ")}),
                    playlist("Second", {trackItem("", "Title alone"), trackItem(" A ", "\\tB\\n")})}),
         "Title alone\nA - B\n"},
        {"a track before an episode before a local file, each only when it gives an entry",
         playlists({playlist("Mixed", {"{\"localTrack\": {\"uri\": \"spotify:local:L:A:Local:1\"}, "
                                       "\"episode\": {\"episodeName\": \"E\", \"showName\": \"S\"}, "
                                       "\"track\": {\"trackName\": \"T\", \"artistName\": \"A\"}}",
                                       "{\"localTrack\": {\"uri\": \"spotify:local:L:A:Local:1\"}, "
                                       "\"track\": {\"artistName\": \"No title\"}}"})}),
         "A - T\nL - Local\n"},
        {"keys as they are spelt; the first of a key counts; a value of another type counts as none",
         playlists({playlist("Keys", {"{\"track\": {\"TrackName\": \"x\", \"trackName\": 7, \"trackName\": \"First\", "
                                      "\"trackName\": \"Second\", \"artistName\": [\"A\"], \"artistName\": \"B\"}}",
                                      "{\"track\": {\"trackName\": \"One\"}, \"track\": {\"trackName\": \"Two\"}}",
                                      "{\"track\": \"a string\", \"track\": {\"trackName\": \"Object\"}}"})}),
         "B - First\nOne\nObject\n"},
        {"nested values of no rule are passed whole",
         playlists({playlist("Deep", {"{\"track\": {\"trackName\": {\"trackName\": \"inner\"}, \"x\": [[{}]], "
                                      "\"trackName\": \"Outer\"}}"})}),
         "Outer\n"},
    });
}

TEST(JsonPlaylist, SpotifyLocalTracksByTheirUri)
{
    const std::vector<std::pair<std::string, std::string>> uris = {
        {"spotify:local:Daft+Punk:Discovery:One+More+Time%3A+Edit:320", "Daft Punk - One More Time: Edit"},
        {"spotify:local:::Don+Poldon+-+Kosmokwachy:153", "Don Poldon - Kosmokwachy"},
        {"spotify:local:AC%2FDC::T.N.T.%2B", "AC/DC - T.N.T.+"},
        {"spotify:local:Bj%C3%B6rk::J%C3%B3ga:300", "Bj\xC3\xB6rk - J\xC3\xB3ga"},
        {"spotify:local:A::Two%0ALines", "A - Two%0ALines"},
        {"spotify:local:Artist:Album", ""},
        {"spotify:track:4NPI2n6mINvcgNejPefpoY", ""},
    };
    for (const auto& [uri, entry] : uris) {
        const Outcome outcome =
            convert(playlists({playlist("Local", {"{\"localTrack\": {\"uri\": \"" + uri + "\"}}"})}));
        EXPECT_EQ(outcome.failure, std::nullopt) << uri;
        EXPECT_EQ(outcome.echo, entry.empty() ? "" : entry + "\n") << uri;
    }
}

TEST(JsonPlaylist, LibraryAndJspf)
{
    expectEntries({
        {"Spotify's library: the liked songs in order",
         "{\n  \"tracks\": [\n    {\n      \"artist\": \"Acoustic Heartstrings\",\n      \"album\": \"Disney\",\n"
         "      \"track\": \"How Far I'll Go (From \\\"Moana\\\")\",\n      \"uri\": \"spotify:track:1uzlv4kbOZbVnwOM0qbRqR\"\n"
         "    },\n    {\"artist\": \"\", \"track\": \"No artist\"},\n    {\"artist\": \"No track\"},\n"
         "    {\"artist\": \"Band\", \"track\": \"Song\", \"title\": \"not read\"}\n  ],\n"
         "  \"albums\": [{\"artist\": \"A\", \"album\": \"B\"}],\n  \"bannedTracks\": [\n  ]\n}\n",
         "Acoustic Heartstrings - How Far I'll Go (From \"Moana\")\nNo artist\nBand - Song\n"},
        {"tracks without artist or track are read as JSPF tracks",
         "{\"tracks\": [{\"title\": \"Titled\", \"location\": \"a.mp3\"}, {\"location\": [\"file:///m/01%20B.ogg\"]},"
         " {\"artist\": null, \"title\": \"Null artist\"}, {}]}",
         "Titled\n01 B\nNull artist\n"},
        {"JSPF: a title, else the first location, an array or in older files a string",
         "{\"playlist\": {\"title\": \"Mix\", \"creator\": \"Me\", \"track\": [\n"
         "  {\"location\": [\"http://example.com/1.ogg\", \"http://example.com/2.mp3\"], \"title\": \"One\", "
         "\"creator\": \"Artist\", \"duration\": 0},\n"
         "  {\"location\": [\"C:\\\\Music\\\\02 Two.mp3\", \"x.mp3\"]},\n"
         "  {\"location\": \"Music/03 Three.flac\", \"title\": \" \"},\n"
         "  {\"location\": [{\"location\": \"old draft\"}, \"second\"]},\n"
         "  {\"location\": [], \"location\": \"not the first\"},\n"
         "  {\"title\": \"Line\\r\\nend\", \"identifier\": [\"https://musicbrainz.org/recording/x\"]}\n]}}",
         "One\n02 Two\n03 Three\nLine end\n"},
        {"a second track list of JSPF is not read", "{\"playlist\": {\"track\": [{\"title\": \"A\"}], \"track\": [{\"title\": \"B\"}]}}",
         "A\n"},
    });
}

struct RefusalCase {
    const char* what;
    std::string playlist;
    std::string page;  // as written before the failure
};

TEST(JsonPlaylist, WhatIsNoPlaylistOrNotWellFormed)
{
    const std::string longDescription = "\"" + std::string(5000, 'x') + "\"";
    const std::string head = "<HTML><TITLE> list</TITLE><BODY>";
    const std::vector<RefusalCase> cases = {
        {"a top-level array", "[{\"tracks\": [{\"artist\": \"A\", \"track\": \"T\"}]}]", ""},
        {"an app's own JSON", "{\n  \"volume\": 0.8,\n  \"playlist\": \"default\"\n}\n", ""},
        {"a smart playlist: comments first",
         "/*\n  Top Level Comment\n*/\n{\n  \"name\": \"Recently Played\",\n  \"all\": [\n    // inline\n"
         "    {\"inTheLast\": {\"lastPlayed\": 30}}\n  ],\n  \"limit\": 100\n}",
         ""},
        {"broken in the first block", "{\"volume\": 1,, \"tracks\": []}", ""},
        {"no playlist past the first block", "{\"description\": " + longDescription + ", \"other\": []}", head},
        {"broken after entries", "{\"tracks\": [{\"artist\": \"A\", \"track\": \"T\"}, {\"artist\": \"B\",}]}",
         head + "A - T<br>"},
        {"a second value", "{\"tracks\": [{\"track\": \"T\"}]} {}", head + "T<br>"},
        {"not UTF-8", "{\"tracks\": [{\"track\": \"T\"}, {\"track\": \"Caf\xE9\"}]}", head + "T<br>"},
    };
    for (const RefusalCase& c : cases) {
        const Outcome outcome = convert(c.playlist);
        EXPECT_EQ(outcome.failure, FailureCode::cannotRead) << c.what;
        EXPECT_EQ(outcome.page, c.page) << c.what;
    }
}

TEST(JsonPlaylist, ToldByItsFirstByte)
{
    // "[" then a value that may open an object's list, or "{": JSON; the PLS
    // header and other text that begins with "[" stay what they were.
    EXPECT_EQ(convert("  \r\n[ \n]").failure, FailureCode::cannotRead);
    EXPECT_EQ(convert("[\"a\"]").failure, FailureCode::cannotRead);
    EXPECT_EQ(convert("[playlist]\nFile1=a.mp3\n").echo, "a\n");
    EXPECT_EQ(convert("[1] Intro.mp3\n").echo, "[1] Intro\n");
    EXPECT_EQ(convert("\xEF\xBB\xBF{\"tracks\": [{\"track\": \"T\"}]}\x1A{").echo, "T\n");
}

}  // namespace
