#include "conversion_outcome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using conversion::convert;
using conversion::EntriesCase;
using playlist2html::FailureCode;

// Each export with LF, CR LF and CR line ends, which cannot split a record
// differently.
void expectEntries(const std::vector<EntriesCase>& cases)
{
    conversion::expectEntries(cases, [](const std::string& playlist) {
        std::string crLf;
        std::string cr;
        for (const char c : playlist) {
            crLf += c == '\n' ? "\r\n" : std::string(1, c);
            cr += c == '\n' ? '\r' : c;
        }
        return std::vector<std::string>{playlist, crLf, cr};
    });
}

const std::string exportify =
    "\"Track URI\",\"Track Name\",\"Artist URI(s)\",\"Artist Name(s)\",\"Album URI\",\"Album Name\","
    "\"Album Artist URI(s)\",\"Album Artist Name(s)\",\"Album Release Date\",\"Album Image URL\",\"Disc Number\","
    "\"Track Number\",\"Track Duration (ms)\",\"Track Preview URL\",\"Explicit\",\"Popularity\",\"ISRC\","
    "\"Added By\",\"Added At\"\n";

TEST(CsvExport, RowsByTheHeadersColumns)
{
    expectEntries({
        {"Exportify: every field quoted, artists joined by commas, a local file",
         "\xEF\xBB\xBF" + exportify +
             "\"spotify:track:4NPI2n6mINvcgNejPefpoY\",\"Lonely As You\",\"spotify:artist:7jy3rLJdDQY21OgRLCZ9sD\","
             "\"Foo Fighters\",\"spotify:album:1zQ6F8gMagKcPL4SoA80cx\",\"One By One\",\"\",\"Foo Fighters\","
             "\"2002-10-22\",\"\",\"1\",\"6\",\"277160\",\"\",\"false\",\"51\",\"USRW30200007\",\"\",\"2020-03-19T17:11:39Z\"\n"
             "\"spotify:local:Afrospin::The+Fate+Of+Ophelia+Afrobeats:231\",\"The Fate Of Ophelia Afrobeats\",\"\","
             "\"Afrospin\",\"\",\"\",\"\",\"\",\"\",\"\",\"0\",\"0\",\"231000\",\"\",\"false\",\"0\",\"\","
             "\"spotify:user:31z3\",\"2026-04-13T16:47:23Z\"\n"
             "\"spotify:track:1\",\"Say \"\"Hi\"\", Bye\",\"\",\"Simon, Garfunkel\",\"\",\"\"\n"
             "\"spotify:track:2\",\"Two\nlines\",\"\",\"Bj\xC3\xB6rk\"\n",
         "Foo Fighters - Lonely As You\nAfrospin - The Fate Of Ophelia Afrobeats\n"
         "Simon, Garfunkel - Say \"Hi\", Bye\nBj\xC3\xB6rk - Two lines\n"},
        {"TuneMyMusic: quoted only where needed, letters outside ASCII",
         "Track name,Artist name,Album,Playlist name,Type,ISRC\n"
         "Hunting High and Low,a-ha,Hunting High and Low,80s,Playlist,USWB19901216\n"
         "\"Kvinde, v\xC3\xA6r dig selv\",Gasolin',,80s,Playlist,\n",
         "a-ha - Hunting High and Low\nGasolin' - Kvinde, v\xC3\xA6r dig selv\n"},
        {"a blank title: the location's display name, else nothing; blank rows give none",
         "Path,Title,Artist\nC:\\Music\\01 One.mp3,,Band\n\n , ,\n,,Band only\nMusic/02 Two.ogg,Two\n",
         "01 One\nTwo\n"},
        {"a row of fewer or more fields than the header gives what it has",
         "Artist,Title,Album\nBand\nBand,Song,Album,Extra,More\n,Alone\n", "Band - Song\nAlone\n"},
        {"no location column: a blank title gives none", "Song,Artist\n,Band\nTune,\n", "Tune\n"},
    });
}

TEST(CsvExport, TheHeaderTellsTheFormat)
{
    // A first line without both a title and an artist column is no export.
    EXPECT_EQ(convert("Title,Album\nA,B\n").echo, "Title,Album\nA,B\n");
    EXPECT_EQ(convert("#EXTINF:-1,Artist\nhttp://radio.example/a\n").echo, "Artist\n");
    // Google Takeout's playlists name videos alone: no playlist, and the page
    // is left alone.
    for (const std::string takeout : {"Video ID,Playlist Video Creation Timestamp\ns1FkO7Tr70A,2023-12-19T00:03:12+00:00\n",
                                      "\xEF\xBB\xBFVideo ID,Song Title,Album Title,Artist Name 1\nx,Song,Album,Artist\n"}) {
        const conversion::Outcome outcome = convert(takeout);
        EXPECT_EQ(outcome.failure, FailureCode::cannotRead);
        EXPECT_EQ(outcome.body, "");
    }
}

}  // namespace
