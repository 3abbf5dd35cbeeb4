#include "conversion_outcome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using conversion::convert;
using conversion::EntriesCase;
using conversion::Outcome;
using playlist2html::FailureCode;

// ASCII text as UTF-16 little-endian with a byte-order mark, as Windows
// programs write "Unicode".
std::string utf16LittleEndian(const std::string& ascii)
{
    std::string units = "\xFF\xFE";
    for (const char c : ascii) {
        units += c;
        units += '\0';
    }
    return units;
}

void expectEntries(const std::vector<EntriesCase>& cases)
{
    conversion::expectEntries(cases, [](const std::string& playlist) { return std::vector<std::string>{playlist}; });
}

TEST(CueSheet, OneEntryPerTrackWithItsPerformer)
{
    expectEntries({
        {"as EAC writes it: REM lines first, the sheet's performer for every track",
         "REM GENRE Rock\r\nREM DATE 1991\r\nPERFORMER \"Nirvana\"\r\nTITLE \"Nevermind\"\r\n"
         "FILE \"Nirvana - Nevermind.wav\" WAVE\r\n  TRACK 01 AUDIO\r\n    TITLE \"Smells Like Teen Spirit\"\r\n"
         "    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n    TITLE \"In Bloom\"\r\n    PERFORMER \"Guest\"\r\n"
         "    INDEX 01 05:01:25\r\n  TRACK 03 AUDIO\r\n    INDEX 01 09:16:11\r\n",
         "Nirvana - Smells Like Teen Spirit\nGuest - In Bloom\nTrack 03\n"},
        {"a FILE block's performer stands for the tracks after it; a track's own is its alone",
         "TITLE \"Mix\"\nFILE \"1.wav\" WAVE\nTRACK 1 AUDIO\nTITLE \"No performer\"\nPERFORMER \"Own\"\nTRACK 2 AUDIO\n"
         "TITLE \"Still none\"\nFILE \"2.wav\" WAVE\nPERFORMER \"Block\"\nTRACK 3 AUDIO\nTITLE \"Three\"\n"
         "FILE \"3.wav\" WAVE\nTRACK 4 AUDIO\nTITLE \"Four\"\n",
         "Own - No performer\nStill none\nBlock - Three\nBlock - Four\n"},
        {"keywords in any case; bare, unclosed and blank values; the last given counts",
         "performer Bare Band  \nfile a.wav wave\n\ttrack 07 audio\n\t\ttitle   Bare title  \n"
         "  TRACK 08 AUDIO\n    TITLE \"Open quote\n    PERFORMER \"\"\n  TRACK 09 AUDIO\n    TITLE \"First\"\n"
         "    TITLE \"Second\"\n    PERFORMER \"A\"\n    PERFORMER \"B\"\n  TRACK 10 AUDIO\n    TITLE \"\"\n"
         "    TITLES \"not a title\"\n",
         "Bare Band - Bare title\nBare Band - Open quote\nB - Second\nTrack 10\n"},
        {"a quoted title's and a performer's outer blanks do not count where they join",
         "PERFORMER Bare Artist\nFILE a.wav WAVE\nTRACK 01 AUDIO\nTITLE \"  Quoted  \"\n"
         "TRACK 02 AUDIO\nPERFORMER \" Spaced \"\nTITLE \"\tTabbed\t\"\n",
         "Bare Artist - Quoted\nSpaced - Tabbed\n"},
        {"a blank performer outside a track clears the one before",
         "PERFORMER \"Sheet\"\nFILE \"a.wav\" WAVE\nPERFORMER \"\"\nTRACK 01 AUDIO\nTITLE \"Solo\"\n", "Solo\n"},
        {"an enhanced CD's data tracks are no songs; their lines stay theirs",
         "PERFORMER \"Band\"\nFILE \"Album.bin\" BINARY\n  TRACK 01 MODE1/2352\n    TITLE \"Data\"\n"
         "    PERFORMER \"Not the next one's\"\n  TRACK 02 audio\n    TITLE \"Song\"\n  TRACK 03 CDG\n    TITLE \"Karaoke\"\n"
         "  TRACK 04 mode2/2352\n  TRACK 05 CDI/2336\n  TRACK 06\n    TITLE \"No type\"\n  TRACK 07 AUDIOX\n",
         "Band - Song\nBand - Karaoke\nBand - No type\n"},
    });
}

TEST(Audacious, AUriLineBeginsATrackItsKeysName)
{
    expectEntries({
        {"as Audacious writes it: the playlist's title first, values percent-encoded",
         "title=Road%20Trip\nuri=file:///home/me/Music/Artist/01%20-%20Song.flac\ntitle=Song%20%28Live%29\n"
         "artist=The%20Band\nalbum=Best%20Of\nyear=1999\ntrack-number=1\nlength=215000\n"
         "codec=Free%20Lossless%20Audio%20Codec%20%28FLAC%29\nuri=http://example.com/stream.mp3\nstate=failed\n"
         "uri=file:///home/me/Music/03%20Caf%C3%A9.ogg\nlength=1\n",
         "The Band - Song (Live)\nhttp://example.com/stream.mp3\n03 Caf\xC3\xA9\n"},
        {"the last of a key counts; blanks around keys and values do not; other keys and lines name nothing",
         "title=List\nartist=Not a track's\n  uri = a/01%20One.mp3 \ntitle=First\ntitle=%20Second%09\n"
         "artist=A\nartist=%20%20\n#title=comment\n[heading]\nTitle=wrong case\nno key here\nuri=\n"
         "uri=b.mp3\ntitle=%E6%9D%B1%E4%BA%AC\nartist=%zz%4\nuri=c.mp3\ntitle=%0A%0d%41\n",
         "Second\n%zz%4 - \xE6\x9D\xB1\xE4\xBA\xAC\n%0A%0dA\n"},
        {"a track's title that is not UTF-8 is read in the code page once decoded",
         "title=x\nuri=a.mp3\ntitle=Caf%E9\n", "Caf\xC3\xA9\n"},
    });
}

TEST(Aimp, TheContentSectionsLinesByTheirFields)
{
    const std::string summary =
        "#-----SUMMARY-----#\r\nID={D9A1A4C0-5B7D-4E12-9F0C-1B2A3C4D5E6F}\r\nName=Road Trip\r\nNameIsAutoSet=0\r\n"
        "ContentDuration=410000\r\nContentFiles=3\r\n\r\n#-----SETTINGS-----#\r\nFlags=2047\r\n"
        "FormatMainLine=%IF(%Artist,%Artist - %Title,%Title)\r\n\r\n";
    expectEntries({
        {"as AIMP 5 writes it: groups, empty titles, fields after the artist",
         summary + "#-----CONTENT-----#\r\n-C:\\Music\\Quevedo\r\n"
                   "C:\\Music\\Quevedo\\CAPRICHOSO.mp3||Quevedo, DJ Hummer|||||||||320|4098|44100|195750|7872932|0|1|0||||0||||\r\n"
                   "C:\\Music\\Band\\02 Two.mp3|Two & <More>|The Band|Album|||1999|2||||320|2|44100|215000|1|0|1|1||||0||||\r\n"
                   "-http://radio.example\r\nhttp://radio.example/live|  |\r\n\r\n",
         "CAPRICHOSO\nThe Band - Two & <More>\nhttp://radio.example/live\n"},
        {"only the content section's lines are tracks, in any section order",
         summary + "#-----CONTENT-----#\r\nC:\\a.mp3|A\r\n#-----PLAYBACK-----#\r\nCursor=1\r\n"
                   "#-----content-----#\r\n  C:\\b.mp3|B|Artist  \r\nC:\\c.mp3\r\n||\r\n",
         "A\nArtist - B\nc\n"},
    });
    // AIMP writes UTF-16 little-endian with a byte-order mark.
    EXPECT_EQ(convert(utf16LittleEndian(summary + "#-----CONTENT-----#\r\nC:\\Music\\a.mp3|Title|Artist\r\n")).echo,
              "Artist - Title\n");
}

TEST(Hls, AStreamIsOneEntryNamedByThePlaylist)
{
    const std::string media = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXTINF:9.9,\nseg1.ts\n"
                              "#EXTINF:9.9,\nseg2.ts\n#EXT-X-ENDLIST\n";
    const std::string master = "#EXTM3U\r\n#EXT-X-STREAM-INF:BANDWIDTH=1280000,RESOLUTION=640x360\r\nlow/index.m3u8\r\n"
                               "#EXT-X-STREAM-INF:BANDWIDTH=2560000\r\nhigh/index.m3u8\r\n";
    for (const std::string& playlist : {media, master}) {
        const Outcome outcome = convert(playlist, "C:\\Streams\\news.channel.m3u8");
        EXPECT_EQ(outcome.failure, std::nullopt);
        EXPECT_EQ(outcome.echo, "news.channel\n");
    }
    // A path may hold a line end (Linux allows it); the entry stays one line.
    EXPECT_EQ(convert(media, "streams/late\r\nnews.m3u8").echo, "late news\n");
    // A tag past the first block no longer tells the format.
    EXPECT_EQ(convert("#EXTM3U\n#" + std::string(4096, 'x') + "\n#EXT-X-TARGETDURATION:10\na.ts\n").echo, "a\n");
}

TEST(NumberedEntries, ByNumberAfterTheHeader)
{
    // Every key given twice, far apart, among enough lines that a sort that
    // kept no order among equals would mix them.
    std::string givenTwice = "[playlist]\n";
    std::string lastGiven;
    for (const char* const version : {"old", "new"}) {
        for (int number = 40; number >= 1; --number) {
            givenTwice += "File" + std::to_string(number) + "=" + version + std::to_string(number) + "\n";
        }
    }
    for (int number = 1; number <= 40; ++number) {
        lastGiven += "new" + std::to_string(number) + "\n";
    }
    expectEntries({
        {"a key given again, however far from the first, keeps the last", givenTwice, lastGiven},
        {"a PLS after a saved stream's response header: the lines before the header do not count",
         "ICY 200 OK\r\nicy-name: Night Radio\r\nFile3=http://x/before\r\n\r\n[playlist]\r\nFile2=http://x/b\r\n"
         "File1=http://x/a\r\nTitle1=A\r\nNumberOfEntries=2\r\n",
         "A\nhttp://x/b\n"},
        {"the INI-style ASX of Windows Media Player",
         "[Reference]\r\nRef2=mms://radio.example/b\r\nRef1=http://radio.example/a?MSWMExt=.asf\r\n"
         "Ref01 = http://radio.example/last\r\nRef3=\r\nTitle4=none\r\nFile5=none\r\n",
         "http://radio.example/last\nmms://radio.example/b\n"},
        {"PotPlayer's DPL, with a byte-order mark",
         "\xEF\xBB\xBF" "DAUMPLAYLIST\r\nplayname=C:\\Music\\b.mp3\r\ntopindex=0\r\n10*file*C:\\Music\\10 Ten.mp3\r\n"
         "2*file*C:\\Music\\b.mp3\r\n2*title*Bee\r\n2*duration2*215000\r\n3*title*No file\r\n02*title*Last Bee\r\n"
         "1*file*http://radio.example/live\r\n1*played*0\r\n",
         "http://radio.example/live\nLast Bee\n10 Ten\n"},
        {"MPC-HC's MPCPL",
         "MPCPLAYLIST\r\n1,type,0\r\n1,filename,C:\\Videos\\a.mkv\r\n2,type,0\r\n2,filename,b, with a comma.mp4\r\n"
         "2,label,\r\n3,label,No file\r\n4,filename,d.mkv\r\n4,label,Dee\r\n",
         "a\nb, with a comma\nDee\n"},
    });
}

TEST(TextExport, RowsByTheHeadersNames)
{
    const std::string header = "Name\tArtist\tComposer\tAlbum\tGrouping\tGenre\tSize\tTime\tLocation\r";
    expectEntries({
        {"as iTunes writes it on Windows",
         header + "Song\tBand\t\tAlbum\t\tRock\t123\t200\tC:\\Music\\x.mp3\r"
                  "Alone\t \t\t\t\t\t1\t2\tC:\\Music\\y.mp3\r\t\t\t\t\t\t\t\tC:\\Music\\03 Untitled.m4a\r\r \t \r"
                  "\t\t\t\t\t\t1\t2\t\r",
         "Band - Song\nAlone\n03 Untitled\n"},
        {"columns found by name, not position; CR LF line ends",
         "Name\tLocation\tArtist\r\nOne\tfile://localhost/a.mp3\tBand\r\n\tMusic/02 Two.mp3\tBand\r\n",
         "Band - One\n02 Two\n"},
    });
    // "Unicode Text": UTF-16 little-endian with a byte-order mark.
    EXPECT_EQ(convert(utf16LittleEndian(header + "Song\tBand\r")).echo, "Band - Song\n");
}

TEST(FormatTelling, BlanksBeforeTheTextDoNotCount)
{
    // However many blanks come first, with a byte-order mark or without, the
    // text after them tells the format; every count of them is taken apart
    // at a different place.
    for (const std::size_t blanks : {1u, 63u, 64u, 65u, 4095u, 4096u, 4097u, 10'000u}) {
        for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
            std::string space;
            for (std::size_t i = 0; i < blanks; ++i) {
                space += " \t\r\n"[i % 4];
            }
            EXPECT_EQ(convert(mark + space + "<playlist><trackList><track><title>T</title></track></trackList></playlist>").echo,
                      "T\n") << blanks;
            EXPECT_EQ(convert(mark + space + "[playlist]\nFile1=a.mp3\n").echo, "a\n") << blanks;
            EXPECT_EQ(convert(mark + space).echo, "") << blanks;
        }
    }
}

TEST(FormatTelling, PlayersListsByTheirFirstLines)
{
    expectEntries({
        {"Audacious: a first line title= and a uri= line in the first block",
         "title=x\nuri=a.mp3\n", "a\n"},
        {"no uri= line in the first block: an M3U", "title=x\n#" + std::string(4096, 'x') + "\nuri=a.mp3\n",
         "title=x\nuri=a\n"},
        {"a first line of another key: an M3U", "album=x\nuri=a.mp3\n", "album=x\nuri=a\n"},
        {"AIMP: its summary first, in any letter case, blanks around it",
         "  #-----Summary-----#  \n#-----CONTENT-----#\na.mp3|A\n", "A\n"},
    });
}

TEST(FormatTelling, XmlDamagedAtItsStartIsNoPlaylist)
{
    const std::string refused[] = {
        "\xEF\xBB\xBF\xEF\xBB\xBF<?xml version=\"1.0\"?><plist><dict/></plist>",  // a second byte-order mark
        "xx<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n",
        "  \r\n\t..<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"x.dtd\">\n<plist/>\n",
    };
    for (const std::string& bytes : refused) {
        const Outcome outcome = convert(bytes);
        EXPECT_EQ(outcome.failure, FailureCode::cannotRead) << bytes;
        EXPECT_EQ(outcome.body, "") << bytes;
    }
    // Only the first line tells; further down such a line is only a line.
    EXPECT_EQ(convert("a.mp3\nxx<?xml version=\"1.0\"?>\n").echo, "a\nxx<?xml version=\"1\n");
}

TEST(FormatTelling, BinaryFilesAreNoPlaylists)
{
    const std::string refused[] = {
        std::string("\xE1\xA0\xB0\x00\x00\x00\x00\x00fpl", 11),         // foobar2000's playlist
        std::string("ID3\x04\x00\x00\x00\x00\x00\x00\xFF\xFB", 13),     // an MP3 given by mistake
        std::string("#EXTM3U\n#EXTINF:1,a\0b\na.mp3\n", 27),          // a NUL in the first block
        std::string("\n\n  <playlist>\0</playlist>", 24),
        std::string("a\0b", 3) + std::string(5000, 'x'),
    };
    for (const std::string& bytes : refused) {
        const Outcome outcome = convert(bytes);
        EXPECT_EQ(outcome.failure, FailureCode::cannotRead);
        EXPECT_EQ(outcome.body, "");
        EXPECT_EQ(outcome.echo, "");
    }
    // After a Ctrl-Z, and past the first block, a NUL is only a byte.
    EXPECT_EQ(convert(std::string("#EXTINF:1,a\na.mp3\n\x1A\0", 20)).echo, "a\n");
    EXPECT_EQ(convert("#" + std::string(4096, 'x') + std::string("\n#EXTINF:1,a\0b\na.mp3\n", 21)).echo,
              std::string("a\0b\n", 4));
}

}  // namespace
