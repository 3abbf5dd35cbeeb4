// The reference converter reads the examples of playlist2html(5) as the
// manual says, and the converter gives what it gives, also where reads split
// the tokens.

#include "binary_playlist_bytes.h"
#include "playlist_conversion.h"
#include "reference_converter.h"
#include "stand_in_encodings.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using reference::Outcome;

// How the command line asks for the playlist to be read: whether the XML
// declarations are read (no code page was asked for), in both converters'
// terms.
struct BothOptions {
    // False stands for a run where a code page was asked for, so what an XML document declares is
    // ignored. It has to stay the first member, because the encoding tests fill this struct by
    // position, as in {c.declarationsRead}.
    bool declarationsRead = false;
    // With nullopt no playlist is asked for by name, and a library then gives its first playlist
    // that has an entry. A name that is set but matches nothing is a different case and ends in
    // playlistNotFound.
    std::optional<std::string> playlistName = std::nullopt;

    // The result holds a pointer to the encodings passed in, not a copy, whenever declarations are
    // read. The caller must therefore keep that object alive until the conversion is over, and a
    // temporary would not do.
    playlist2html::ReadOptions fast(const standIn::Encodings& encodings) const
    {
        return {.declaredEncodings = declarationsRead ? &encodings : nullptr, .playlistName = playlistName};
    }
    // This must say the same as fast(), field by field. If a new option went into only one of the
    // two, expectSame would compare answers to two different requests.
    reference::Options truth() const
    {
        return {.declaredEncodings = declarationsRead ? standIn::characters : nullptr, .playlistName = playlistName};
    }
};

// Runs the converter on strings in memory and gives its result in the reference's own type, so
// that the two can be compared field by field. A thrown Failure becomes an Outcome here, since the
// reference returns its outcome instead.
reference::Conversion converted(const std::string& playlist, const std::string& title, const BothOptions& options = {})
{
    std::istringstream in(playlist);
    // Both streams are declared outside the try block, so what the converter wrote before it threw
    // is still there to compare. A playlist that breaks after entry A must give the echo "A" and
    // the outcome cannotRead, not an empty echo.
    std::ostringstream page;
    std::ostringstream echo;
    // This stays "written" unless a Failure is caught below. An exception of any other type is not
    // caught here and leaves the function.
    Outcome outcome = Outcome::written;
    // Declared before the try block so that it outlives the conversion, which may use it through
    // the pointer in the options.
    const standIn::Encodings encodings;
    try {
        playlist2html::convertStream(in, title, page, echo, options.fast(encodings));
    } catch (const playlist2html::Failure& failure) {
        // The two codes that have an outcome of their own are mapped one to one, and every other
        // code is taken for a read failure.
        switch (failure.code) {
        case playlist2html::FailureCode::codePageNotSupported:
            outcome = Outcome::codePageNotSupported;
            break;
        case playlist2html::FailureCode::playlistNotFound:
            outcome = Outcome::playlistNotFound;
            break;
        default:
            // A code with no mapping is reported as a test failure, but the run goes on as
            // cannotRead so that page and echo are still compared. An ASSERT macro would not
            // compile here, because it returns without a value and this function returns one.
            EXPECT_EQ(failure.code, playlist2html::FailureCode::cannotRead);
            outcome = Outcome::cannotRead;
        }
    }
    // The members are filled by position: page, echo, outcome. The first two are both strings, so
    // swapping them would compile and then compare the page with the echo.
    return {page.str(), echo.str(), outcome};
}

// Compares the two converters only with each other, so it also passes where both are wrong in the
// same way. The tests that know the right answer check the reference against it first and then
// call this.
void expectSame(const std::string& playlist, const std::string& what, const std::string& title = "list",
                const BothOptions& options = {})
{
    // Title and options must be the same in both calls, since the title goes into the page and can
    // also name an entry.
    const reference::Conversion truth = reference::convert(playlist, title, options.truth());
    const reference::Conversion fast = converted(playlist, title, options);
    // These are EXPECT checks, so one difference does not hide the others. The label in "what" is
    // the only thing in the message that tells which playlist of a long loop failed.
    EXPECT_EQ(fast.page, truth.page) << what;
    EXPECT_EQ(fast.echo, truth.echo) << what;
    EXPECT_EQ(fast.outcome, truth.outcome) << what;
}

TEST(ReferenceConverter, ThePageOfTheReadmeExample)
{
    // The comma in tvg-name="Radio, Live" stands in quotes and does not begin the title. The title
    // begins after the first comma outside quotes, which gives "Night Radio <Live>".
    const std::string playlist =
        "#EXTM3U\n#EXTINF:211,Simon & Garfunkel - The Boxer\n"
        "Music/Simon & Garfunkel/Bridge Over Troubled Water/03 The Boxer.mp3\n"
        "#EXTINF:-1 tvg-name=\"Radio, Live\" group-title=\"Radio\",Night Radio <Live>\n"
        "http://radio.example.invalid/night\n";
    const reference::Conversion truth = reference::convert(playlist, "Zo\xC3\xAB & \xF0\x9F\x8E\xB9.m3u");
    // In the page, characters past ASCII are written as hexadecimal references: the bytes C3 AB
    // are U+00EB and become &#xEB;, and F0 9F 8E B9 are U+1F3B9 and become &#x1F3B9;. The
    // characters &, < and > are escaped as well, and the title keeps its ".m3u".
    EXPECT_EQ(truth.page, "<HTML><TITLE> Zo&#xEB; &amp; &#x1F3B9;.m3u</TITLE><BODY>Simon &amp; Garfunkel - The Boxer<br>"
                          "Night Radio &lt;Live&gt;<br></BODY></HTML>");
    // The echo holds the same names as the page but with nothing escaped, one to a line.
    EXPECT_EQ(truth.echo, "Simon & Garfunkel - The Boxer\nNight Radio <Live>\n");
    expectSame(playlist, "the README's example", "Zo\xC3\xAB & \xF0\x9F\x8E\xB9.m3u");
    // HLS names its one entry by the path; a line end in it becomes a space.
    EXPECT_EQ(reference::convert("#EXT-X-TARGETDURATION:1\n", "tv/late\r\nnews\n").echo, "late news\n");
    // The title is a path here. The directory "tv/" is dropped, the CR LF pair gives one space and
    // not two, and the line end at the very end gives nothing.
    expectSame("#EXT-X-TARGETDURATION:1\n", "HLS", "tv/late\r\nnews\n");
    // A title that is not UTF-8 is read in Windows-1252.
    EXPECT_EQ(reference::convert("", " Zo\xEB \x92\x81.m3u").page,
              "<HTML><TITLE>  Zo&#xEB; &#x2019;&#x81;.m3u</TITLE><BODY></BODY></HTML>");
    // Byte 0x92 is U+2019 in Windows-1252, while 0x81 has no character there and comes out as
    // U+0081. The page has two blanks before "Zo": one that follows every <TITLE> and one from the
    // title itself.
    expectSame("", "a title that is not UTF-8", " Zo\xEB \x92\x81.m3u");
}

// One playlist and what the reference must make of it, written down by hand. The outcome comes
// last and has a default, so a row names it only when the playlist is refused.
struct ExampleCase {
    const char* what;
    // A std::string and not a C string, because some rows hold NUL bytes. Those rows give the
    // length explicitly, since the literal would otherwise end at its first NUL.
    std::string playlist;
    // The names expected even if the outcome is a failure: entries read before the broken place
    // have already been written.
    std::string echo;
    Outcome outcome = Outcome::written;
};

TEST(ReferenceConverter, ReadsTheManualExamples)
{
    // Hexadecimal escapes take every hexadecimal digit that follows, so a literal such as
    // "\xFF\xFE" "a" is split before a letter from a to f. The broken UTF-16 row is 11 bytes long:
    // the mark FE FF, the lone surrogate D83C, "a", the lone surrogate DC00, "b" and one odd byte.
    // Both surrogates and the odd byte each give U+FFFD. In the rows with numbered keys, entries
    // come out by number and not by place: File1, File10 and file9 give 1, 9, 10, and the later
    // File1 replaces file01.
    const std::vector<ExampleCase> cases = {
        {"a title waits for its track", "#EXTINF:1,A\n#EXTINF:2,B\nb.mp3\n#EXTINF:3,No track follows\n", "B\n"},
        {"commas in quotes", "#EXTINF:-1 tvg-name=\"News, 24h\" group-title=\"News\",News 24h\nn\n", "News 24h\n"},
        {"a quote left open", "#EXTINF:-1 tvg-name=\"News, 24h\nn.mp3\n", "24h\n"},
        {"blanks around entries", "#EXTINF:-1 tvg-id=\"x\", Channel One\t\nc.mp3\n \t a b.mp3 \n", "Channel One\na b\n"},
        {"an entry that is not UTF-8 is read in Windows-1252, as a whole",
         "#EXTINF:1,Bj\xC3\xB6rk \x80\xE6\x9D\nb.mp3\nMusic/Sprzedawcy Marze\xC5\x84.mp3\n",
         "Bj\xC3\x83\xC2\xB6rk \xE2\x82\xAC\xC3\xA6\xC2\x9D\nSprzedawcy Marze\xC5\x84\n"},
        {"no title outside quotes", "#EXTINF:-1 tvg-name=\"Radio, Live\" group-title=\"Radio\"\nr.mp3\n", "r\n"},
        {"indented lines", "\t\t#EXTINF:-1,News\n  # note\n  n.mp3\n", "News\n"},
        {"display names",
         "file:///D:/Music/01%20Invisible%20(RED).mp3\nMusic/Bj\xC3\xB6rk/03 J\xC3\xB3ga.flac\ntwo.dots.ogg\nMusic/.hidden\n"
         "http://r.example/a.mp3\nMusic/\nfile:///a%0Ab%zz.mp3\n",
         "01 Invisible (RED)\n03 J\xC3\xB3ga\ntwo.dots\n.hidden\nhttp://r.example/a.mp3\nMusic/\na%0Ab%zz\n"},
        {"PLS", "[playlist]\nNumberOfEntries=2\nFile2=http://radio.example/b\nFile1=http://radio.example/a\n"
                "Title1=Radio A\nTitle3=No file, no entry\n",
         "Radio A\nhttp://radio.example/b\n"},
        {"PLS keys", " [PlayList] \n file01 =a=b.mp3\nFile1=c.mp3\nFile 2=d.mp3\nTITLE1= \nFile10=e.mp3\nfile9=f\n",
         "c\nf\ne\n"},
        {"XSPF", "<playlist xmlns=\"http://xspf.org/ns/0/\" version=\"1\"><trackList>\n"
                 "  <track><location>file:///D:/Music/01%20Invisible%20(RED).mp3</location></track>\n"
                 "  <track><title>Night &amp; Day</title><location>http://radio.example/a</location></track>\n"
                 "</trackList></playlist>",
         "01 Invisible (RED)\nNight & Day\n"},
        {"WPL", "<smil><body><seq><media src=\"..\\Music\\Artist\\01 Song.wma\"/><media trackTitle=\"T\" src=\" \"/>"
                "<media trackTitle=\"Named\" src=\"x\"/></seq></body></smil>",
         "01 Song\nNamed\n"},
        {"ASX", "<ASX version=\"3.0\"><Entry><Title>Morning Show</Title><Abstract>x</abstract>"
                "<Ref href=\"http://radio.example/live\"/></entry><entry><ref/><REF HREF=\"http://x/?a=1&b=2\"/></ENTRY></asx>",
         "Morning Show\nhttp://x/?a=1&b=2\n"},
        {"texts", "<playlist><trackList><track><title>\r\n A<![CDATA[ <b>&amp; ]]>&#x1F3B9;&#0;\r\nB \n</title></track>"
                  "<track><title> </title></track></trackList></playlist>",
         "A <b>&amp; \xF0\x9F\x8E\xB9\xEF\xBF\xBD B\n"},
        {"XML texts and values are told UTF-8 by their raw bytes",
         "<smil><body><media src='x' title='caf\xE9 &#xE9;'/><media src='x' title='&#233; &#146;&#x81;&#159;'/>"
         "<media src='x' title='\xC3\xA9 &#xE9;'/></body></smil>",
         "caf\xC3\xA9 \xC3\xA9\n\xC3\xA9 \xE2\x80\x99\xC2\x81\xC5\xB8\n\xC3\xA9 \xC3\xA9\n"},
        {"a text with CDATA and a comment is told as a whole",
         "<asx><entry><title>\xC3<!-- x --><![CDATA[\xA9&amp;]]>&#146;</title></entry>"
         "<entry><title>\xE9<![CDATA[&#146;]]>&#146;</title></entry></asx>",
         "\xC3\xA9&amp;\xE2\x80\x99\n\xC3\xA9&#146;\xE2\x80\x99\n"},
        {"names by XML's rules",
         "<playlist><trackList><track><title>T</title></track><caf\xC3\xA9 x:\xC3\xA9t\xC3\xA9='1'/>"
         "<?pi-\xC2\xB7 x?></trackList></playlist>",
         "T\n"},
        {"a local part that is no name", "<playlist><trackList><track><title>T</title></track><a:1/></trackList></playlist>",
         "T\n", Outcome::cannotRead},
        {"a name past ASCII that begins with a middle dot",
         "<playlist><trackList><track><title>T</title></track><\xC2\xB7/></trackList></playlist>", "T\n",
         Outcome::cannotRead},
        {"a processing instruction whose target is no name", "<?1pi?><playlist/>", "", Outcome::cannotRead},
        {"a document type whose name is followed by a quote", "<!DOCTYPE playlist\"x\"><playlist/>", "",
         Outcome::cannotRead},
        {"Ctrl-Z ends XML too", "<asx><entry><title>A</title></entry></asx>\r\n\x1A<x>", "A\n"},
        {"references past Unicode", "<asx><entry><title>&#x110000;&#x100000041;&#4294967361;&#55296;</title></entry></asx>",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\n"},
        {"a '<' in an attribute", "<smil><body><media src='a.mp3'/><media src='<b.mp3'/></body></smil>", "a\n",
         Outcome::cannotRead},
        {"a '<' in text", "<asx><entry><title>A</title></entry><entry><title>a < b</title></entry></asx>", "A\n",
         Outcome::cannotRead},
        {"a mismatched end tag", "<playlist><trackList><track><title>A</title></track></tracklist></playlist>", "A\n",
         Outcome::cannotRead},
        {"text after the root", "<asx><entry><title>A</title></entry></asx>\n x", "A\n", Outcome::cannotRead},
        {"an unclosed comment at the end", "<asx/><!-- x", "", Outcome::cannotRead},
        {"a root that is no playlist", "<rss><channel/></rss>", "", Outcome::cannotRead},
        {"an internal subset", "<!DOCTYPE playlist [<!ENTITY a 'b'>]><playlist/>", "", Outcome::cannotRead},
        {"broken after an entry", "<asx><entry><title>A</title></entry><entry></asx>", "A\n", Outcome::cannotRead},
        {"blanks and line ends before the format", std::string(5000, ' ') + "\r\n<asx><entry><title>A</title></entry></asx>",
         "A\n"},
        {"a NUL in the first block", std::string("#EXTM3U\na\0b.mp3\n", 15), "", Outcome::cannotRead},
        {"a NUL after Ctrl-Z, or past the first block", std::string("a.mp3\n\x1A\0", 8) + "\n" + std::string(4096, ' ') +
                                                        std::string("#\0\n", 3),
         "a\n"},
        {"CUE", "REM DATE 1991\nPERFORMER \"Nirvana\"\nFILE \"Nevermind.wav\" WAVE\n  TRACK 01 AUDIO\n"
                "    TITLE \"Smells Like Teen Spirit\"\n    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    TITLE \"In Bloom\"\n"
                "    PERFORMER \"Guest\"\n  TRACK 03 AUDIO\n",
         "Nirvana - Smells Like Teen Spirit\nGuest - In Bloom\nTrack 03\n"},
        {"CUE values and blocks", "rem x\n title x\nperformer  Bare Band \nfile a.wav\ntrack 7\ntitle \"Open quote\n"
                                  "FILE b.wav\nPERFORMER \"\"\nTRACK 08\nTITLE \"Alone\" x\nTITLES \"no\"\nTRACK 09\nTITLE \" \"\n",
         "Bare Band - Open quote\nAlone\nTrack 09\n"},
        {"no FILE line: no CUE", "TITLE x\nTRACK 01 AUDIO\n", "TITLE x\nTRACK 01 AUDIO\n"},
        {"HLS: the playlist's own name", "#EXTM3U\n  #ext-x-targetduration:10\n#EXTINF:10,\nseg1.ts\nseg2.ts\n", "list\n"},
        {"HLS only by the first block",
         std::string(1, '#') + std::string(4096, 'x') + "\n#EXT-X-STREAM-INF:BANDWIDTH=1\nlow.m3u8\n", "low\n"},
        {"PLS after a preamble", "ICY 200 OK\nFile3=before\n[playlist]\nFile2=b\nFile1=a\nTitle1=A\n", "A\nb\n"},
        {"no PLS after an #EXT line", "\t#EXTM3U\n[playlist]\nFile1=a\n", "[playlist]\nFile1=a\n"},
        {"the INI-style ASX", " [REFERENCE] \nRef2=mms://r/b\nRef1=http://r/a\nRef01 = http://r/last\nRef3=\nTitle4=no\n",
         "http://r/last\nmms://r/b\n"},
        {"PotPlayer", "DAUMPLAYLIST\n10*file*C:\\M\\10 Ten.mp3\n 2*FILE*b.mp3\n2*title*Bee\n3*title*No file\n1*file *blank\n",
         "Bee\n10 Ten\n"},
        {"MPC-HC", "MPCPLAYLIST\n1,type,0\n1,filename,D:\\Videos\\Holiday 2019.mkv\n2,type,0\n2,label,Radio & TV\n"
                   "2,filename,http://tv.example/live\n3,filename ,x\n",
         "Holiday 2019\nRadio & TV\n"},
        {"text export", "Name\tLocation\tArtist\r\nOne\tfile://localhost/a.mp3\tBand\r\n\tMusic/02 Two.mp3\tBand\r\n"
                        "Alone\t\t \r\n\t \t\r\n",
         "Band - One\n02 Two\nAlone\n"},
        {"text export without Location", "Name\tArtist\tx\n\t\tc/d.mp3\n", ""},
        {"SMIL", "<smil><head><audio src='head.mp3'/></head><body><seq><audio src='Music/01 One.mp3' title='One'/>"
                 "<switch><audio src='high/02 Two.ogg'/><seq><audio src='low/02 Two.ogg'/></seq></switch>"
                 "<par><video src='v.mp4' title=' '/><ref src='http://x/live'/></par></seq>"
                 "<media src='b.wma' trackTitle='Two' title='not this'/><audio title='no source'/></body></smil>",
         "One\n02 Two\nv\nhttp://x/live\nTwo\n"},
        {"a switch counts only what stands in body", "<smil><switch><audio src='a'/><body><audio src='b'/></body></switch></smil>",
         "b\n"},
        {"B4S", "<WinampXML><playlist><entry Playstring=\"file:C:\\Music\\01 Song.mp3\"><Name>Song</Name></entry>"
                "<entry Playstring=\"file:C:\\Music\\02%20Other.mp3\"><Length>1</Length><Name> </Name></entry><entry/>"
                "</playlist><entry Playstring=\"file:outside.mp3\"/></WinampXML>",
         "Song\n02 Other\n"},
        {"ASX entryrefs", "<ASX><Entry><Title>A</Title><Ref href='http://a/live'/></entry>"
                          "<ENTRYREF HREF='http://radio.example/more.asx'/><entryref/><EntryRef href=' '/></asx>",
         "A\nhttp://radio.example/more.asx\n"},
        {"iTunes library",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Tracks</key><dict>"
         "<key>1788</key><dict><key>Track ID</key><integer>1788</integer><key>Name</key><string>The Weight</string>"
         "<key>Artist</key><string>The Band</string></dict>"
         "<key>2</key><dict><key>Track ID</key><string>2</string><key>Location</key>"
         "<string>file://localhost/C:/Music/02%20Untitled.m4a</string></dict>"
         "<dict><key>Track ID</key><integer>3</integer><key>Name</key><integer>Three</integer><key>Artist</key><string> </string></dict>"
         "</dict><key>Playlists</key><array><dict><key>Playlist Items</key><array>"
         "<dict><key>Track ID</key><integer>3</integer></dict><dict><key>Track ID</key><integer>1788</integer></dict>"
         "<dict><key>Track ID</key><integer>9</integer></dict><dict><key>Track ID</key><integer>2</integer></dict>"
         "</array></dict><dict><key>Playlist Items</key><array><dict><key>Track ID</key><integer>2</integer></dict></array>"
         "</dict></array></dict></plist>",
         "Three\nThe Band - The Weight\n02 Untitled\n"},
        {"an iTunes library without playlists", "<plist><dict><key>Tracks</key><dict/></dict></plist>", ""},
        {"a plist that is no library", "<plist><dict><key>CFBundleName</key><string>x</string></dict></plist>", "",
         Outcome::cannotRead},
        {"a library's Tracks past the first block",
         "<plist><dict><key>Pad</key><string>" + std::string(4096, 'x') + "</string><key>Tracks</key><dict/></dict></plist>",
         "", Outcome::cannotRead},
        {"UTF-16 little-endian", std::string("\xFF\xFE" "a\0.\0m\0p\0\x3C\xD8\x39\xDF\x1A\0b\0", 18), "a\n"},
        {"UTF-16 big-endian, broken", std::string("\xFE\xFF\xD8\x3C\0a\xDC\0\0b\0", 11), "\xEF\xBF\xBD" "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\n"},
        {"Spotify's playlists",
         "{\"playlists\": [{\"name\": \"Empty\", \"items\": []}, {\"name\": \"Road Trip\", \"items\": ["
         "{\"track\": {\"trackName\": \"Twist\", \"artistName\": \"Dizzy\"}, \"episode\": null, \"localTrack\": null},"
         " {\"track\": null, \"episode\": {\"episodeName\": \"Ep. 12\", \"showName\": \"Music Talk\"}},"
         " {\"localTrack\": {\"uri\": \"spotify:local:Daft+Punk:Discovery:One+More+Time%3A+Edit:320\"}}]},"
         " {\"name\": \"Later\", \"items\": [{\"track\": {\"trackName\": \"Not read\"}}]}]}",
         "Dizzy - Twist\nMusic Talk - Ep. 12\nDaft Punk - One More Time: Edit\n"},
        {"Spotify's keys: the first of each, of its type",
         "{\"playlists\": [{\"items\": [{\"track\": {\"trackName\": 1, \"trackName\": \"A\\nB\", \"trackName\": \"C\"},"
         " \"track\": {\"trackName\": \"D\"}}, {\"localTrack\": {\"uri\": \"spotify:local:x:y\"}}], \"items\": [{\"track\": "
         "{\"trackName\": \"E\"}}]}]}",
         "A B\n"},
        {"Spotify's library", "{\"tracks\": [{\"artist\": \"The Band\", \"album\": \"Music from Big Pink\", "
                             "\"track\": \"The Weight\", \"uri\": \"spotify:track:x\"}, {\"title\": \"As JSPF\"}, {\"artist\": \"A\"}]}",
         "The Band - The Weight\nAs JSPF\n"},
        {"JSPF", "{\"playlist\": {\"track\": [{\"location\": [\"file:///D:/Music/01%20Invisible%20(RED).mp3\"]}, "
                 "{\"title\": \"Night & Day\", \"location\": \"http://radio.example/a\"}, {\"location\": [1, \"x\"]}]}}",
         "01 Invisible (RED)\nNight & Day\n"},
        {"a top-level array is no playlist", "[{\"tracks\": []}]", "", Outcome::cannotRead},
        {"nor an app's JSON", "{\"volume\": 3, \"playlist\": \"default\"}", "", Outcome::cannotRead},
        {"nor a smart playlist's rules", "/* rules */\n{\"all\": []}", "", Outcome::cannotRead},
        {"JSON not well-formed", "{\"tracks\": [{\"track\": \"T\"}, {\"track\": 01}]}", "T\n", Outcome::cannotRead},
        {"\"[\" and a value that cannot open JSON", "[1] Intro.mp3\n", "[1] Intro\n"},
        {"a CSV export", "\xEF\xBB\xBF\"Track URI\",\"Track Name\",\"Artist Name(s)\"\r\n"
                         "\"spotify:track:1\",\"Say \"\"Hi\"\", Bye\",\"Simon, Garfunkel\"\r\n\"spotify:local:x\",,\r\n"
                         "\"u\",\"Two\r\nlines\"\r\n\r\n,,\n",
         "Simon, Garfunkel - Say \"Hi\", Bye\nspotify:local:x\nTwo lines\n"},
        {"a CSV quote left open", "Song,Artist\n\"Open,B\nC\n", "Open,B C\n"},
        {"Google Takeout's video IDs", "Video ID,Playlist Video Creation Timestamp\ns1FkO7Tr70A,2023\n", "",
         Outcome::cannotRead},
    };
    // Each row is checked in two steps. If the first two checks fail, the reference departs from
    // the expected text; if only the last one fails, the converter departs from the reference.
    for (const ExampleCase& c : cases) {
        // The title "list" matters for rows in which the playlist names its own entry: the HLS row
        // expects "list" in the echo. It must equal the default title of expectSame, which
        // converts the same row again.
        const reference::Conversion truth = reference::convert(c.playlist, "list");
        EXPECT_EQ(truth.echo, c.echo) << c.what;
        EXPECT_EQ(truth.outcome, c.outcome) << c.what;
        expectSame(c.playlist, c.what);
    }
}

// The encoding an XML document declares reads what is not UTF-8, where the
// declarations are read; one the host does not read refuses the document.
TEST(ReferenceConverter, TheEncodingsDocumentsDeclare)
{
    // The first title holds the raw byte E9, which is not UTF-8, beside a reference to U+00E9. The
    // second value is valid UTF-8. One document thus shows that a declared encoding touches only
    // the raw bytes of a value that is not UTF-8.
    const std::string smil = "<smil><body><media src='x' title='caf\xE9 &#xE9;'/><media src='\xC3\xA9'/></body></smil>";
    struct Case {
        const char* what;
        std::string playlist;
        // Says whether the declaration is to be obeyed, and goes into the options of both
        // converters.
        bool declarationsRead;
        std::string echo;
        Outcome outcome = Outcome::written;
    };
    // In the first row E9 becomes CF A9, which is U+03E9, while the reference &#xE9; stays U+00E9;
    // without the declaration the byte is read in Windows-1252 as U+00E9. Rows in which a
    // declaration must not count name big5 on purpose: looking it up would end in
    // codePageNotSupported, as the row for an encoding the host does not read shows. The
    // declaration cut short has no end, so it fails as unreadable before its encoding matters.
    const Case cases[] = {
        {"read in it", "<?xml version='1.0' encoding='X-Shifted'?>" + smil, true, "caf\xCF\xA9 \xC3\xA9\n\xC3\xA9\n"},
        {"not read: a code page was asked for", "<?xml version='1.0' encoding='x-shifted'?>" + smil, false,
         "caf\xC3\xA9 \xC3\xA9\n\xC3\xA9\n"},
        {"UTF-8 is not looked up", "<?xml version=\"1.0\" encoding=\"utf8\"?>" + smil, true,
         "caf\xC3\xA9 \xC3\xA9\n\xC3\xA9\n"},
        {"after other markup it is no declaration", "<?pi?><?xml version='1.0' encoding='big5'?>" + smil, true,
         "caf\xC3\xA9 \xC3\xA9\n\xC3\xA9\n"},
        {"a byte-order mark tells the encoding", "\xEF\xBB\xBF<?xml version='1.0' encoding='big5'?>" + smil, true,
         "caf\xC3\xA9 \xC3\xA9\n\xC3\xA9\n"},
        {"one the host does not read", "<?xml version='1.0' encoding='big5'?>" + smil, true, "",
         Outcome::codePageNotSupported},
        {"a declaration cut short", "<?xml version='1.0' encoding='big5'", true, "", Outcome::cannotRead},
    };
    for (const Case& c : cases) {
        // Goes through BothOptions, and not through the reference's own options, so that this call
        // and the one in expectSame ask for the same thing.
        const reference::Conversion truth = reference::convert(c.playlist, "list", BothOptions{c.declarationsRead}.truth());
        EXPECT_EQ(truth.echo, c.echo) << c.what;
        EXPECT_EQ(truth.outcome, c.outcome) << c.what;
        expectSame(c.playlist, c.what, "list", {c.declarationsRead});
    }
}

// A library gives the first playlist of the name asked for, or else the
// first that gives an entry; a name no playlist has writes nothing.
TEST(ReferenceConverter, ThePlaylistChosenInALibrary)
{
    // The single track of the iTunes library, with ID 1. A playlist item with another ID finds no
    // track and gives no entry.
    const std::string track = "<dict><key>Track ID</key><integer>1</integer><key>Name</key><string>One</string></dict>";
    // Builds one iTunes playlist, taking each character of ids as a whole track ID, so only IDs of
    // one digit can be written. "11" lists track 1 twice, "9" lists a track the library lacks, and
    // "" makes an empty playlist.
    const auto playlist = [](const std::string& name, const std::string& ids) {
        std::string items;
        for (const char id : ids) {
            items += "<dict><key>Track ID</key><integer>" + std::string(1, id) + "</integer></dict>";
        }
        return "<dict><key>Name</key><string>" + name + "</string><key>Playlist Items</key><array>" + items + "</array></dict>";
    };
    // Only the playlists of type static count. "Smart" comes first and is passed over, so "Road"
    // is the default; its empty location gives no entry. "Q" does hold a location, which shows
    // that asking for a queue by name fails because of its type and not because it is empty.
    const std::string rhythmbox = "<rhythmdb-playlists><playlist name='Smart' type='automatic'><like/></playlist>"
                                  "<playlist name='Road' type='static'><location>a.mp3</location><location/>"
                                  "<location>http://x/b</location></playlist><playlist name='Mix' type='static'>"
                                  "<location>c.ogg</location></playlist><playlist name='Q' type='queue'>"
                                  "<location>d.ogg</location></playlist></rhythmdb-playlists>";
    // A track's key is VOLUME, DIR and FILE put together: "C:", "/:m/:" and "a.mp3" make
    // "C:/:m/:a.mp3", the KEY used in the playlist below. The second track has no title and is
    // named "b" by its file, and the empty ENTRY gives nothing.
    const std::string traktorTracks = "<NML><COLLECTION><ENTRY TITLE='One' ARTIST=' A '><LOCATION VOLUME='C:' "
                                      "DIR='/:m/:' FILE='a.mp3'/></ENTRY><ENTRY><LOCATION VOLUME='C:' DIR='/:m/:' "
                                      "FILE='b.mp3'/></ENTRY><ENTRY/></COLLECTION>";
    // The second key matches no track in the collection, and the entry is then named by the file
    // at the end of the key, "Gone". "Inner" stands inside the node of another playlist, so it
    // cannot be found by name.
    const std::string traktor = traktorTracks +
                                "<PLAYLISTS><NODE TYPE='FOLDER' NAME='$ROOT'><NODE TYPE='PLAYLIST' NAME='Set'><PLAYLIST>"
                                "<ENTRY><PRIMARYKEY TYPE='TRACK' KEY='C:/:m/:a.mp3'/></ENTRY><ENTRY><PRIMARYKEY "
                                "TYPE='TRACK' KEY='D:/:x/:Gone.mp3'/></ENTRY></PLAYLIST><NODE TYPE='PLAYLIST' "
                                "NAME='Inner'/></NODE></NODE></PLAYLISTS></NML>";
    // Its only playlist has no entries, so the whole collection is given if no name was asked for.
    // Asking for "Mix" finds the playlist and writes nothing, with no fallback to the collection.
    const std::string traktorBare = traktorTracks + "<PLAYLISTS><NODE TYPE='PLAYLIST' NAME='Mix'/></PLAYLISTS></NML>";
    // Track 1 is named by its artist and name, and track 2 by the file in its Location. The
    // playlists below refer to these tracks by TrackID or by Location.
    const std::string rekordboxTracks = "<DJ_PLAYLISTS><COLLECTION><TRACK TrackID='1' Name='Song' Artist='Band' "
                                        "Location='file://localhost/C:/a.mp3'/><TRACK TrackID='2' "
                                        "Location='file://localhost/C:/c.mp3'/></COLLECTION>";
    // "Set" refers to tracks by TrackID, and its key 9 matches none and is left out, unlike an
    // unmatched key in Traktor. "Mix" has KeyType 1, so its key is compared with Location instead.
    const std::string rekordbox = rekordboxTracks +
                                  "<PLAYLISTS><NODE Type='0' Name='ROOT'><NODE Type='1' Name='Set'><TRACK Key='1'/>"
                                  "<TRACK Key='9'/><TRACK Key='2'/></NODE><NODE Type='1' Name='Mix' KeyType='1'>"
                                  "<TRACK Key='file://localhost/C:/c.mp3'/></NODE></NODE></PLAYLISTS></DJ_PLAYLISTS>";
    // There is no PLAYLISTS element at all, and the collection is given.
    const std::string rekordboxBare = rekordboxTracks + "</DJ_PLAYLISTS>";
    // A name counts for choosing only if it comes before the items: "Late" follows its items and
    // is not found. In the third playlist the name 1 is not a string, so "Road" is taken as the
    // name. The last playlist has no items, and its name is found though another key comes first.
    const std::string spotify = R"({"playlists": [{"name": "Mix", "items": []}, {"items": [], "name": "Late"},
        {"name": 1, "name": "Road", "items": [{"track": {"trackName": "One", "artistName": "A"}}]},
        {"description": null, "name": "No items"}]})";
    // The first two playlists give no entry, one for want of its track and one for being empty, so
    // with no name asked for the third is read and its track comes out twice.
    const std::string itunes = "<plist><dict><key>Tracks</key><dict>" + track + "</dict><key>Playlists</key><array>" +
                               playlist("Library", "9") + playlist("Mix", "") + playlist("Caf\xC3\xA9", "11") +
                               "</array></dict></plist>";
    struct Case {
        const char* what;
        std::string playlist;
        // With nullopt the choice is left to the converter. An empty echo is right both for a
        // playlist that was found but gives nothing and for one not found, so only the outcome
        // tells these apart.
        std::optional<std::string> wanted;
        std::string echo;
        Outcome outcome = Outcome::written;
    };
    // The broken rows cut off just the last end tag: 8 characters for "</plist>" and 6 for
    // "</NML>". A document that is not whole must fail as unreadable, so neither "not found" nor
    // the collection may be decided before its end has been read.
    const Case cases[] = {
        {"iTunes: the first that gives an entry", itunes, std::nullopt, "One\nOne\n"},
        {"iTunes: the one named, though it gives none", itunes, "Mix", ""},
        {"iTunes: a name in Windows-1252", itunes, "Caf\xE9", "One\nOne\n"},
        {"iTunes: no playlist of the name", itunes, "A", "", Outcome::playlistNotFound},
        {"iTunes, broken: no playlist of the name is a read failure", itunes.substr(0, itunes.size() - 8), "A", "",
         Outcome::cannotRead},
        {"one playlist in the file: the name does not count", "<asx><entry><title>T</title></entry></asx>", "A", "T\n"},
        {"Rhythmbox: static playlists only", rhythmbox, std::nullopt, "a\nhttp://x/b\n"},
        {"Rhythmbox: the queue is none", rhythmbox, "Q", "", Outcome::playlistNotFound},
        {"Rhythmbox: by name", rhythmbox, "Mix", "c\n"},
        {"Traktor: tracks by key, a key naming none by its file", traktor, std::nullopt, "A - One\nGone\n"},
        {"Traktor: by name, a playlist inside another is none", traktor, "Inner", "", Outcome::playlistNotFound},
        {"Traktor: no playlist gives an entry: the collection", traktorBare, std::nullopt, "A - One\nb\n"},
        {"Traktor: not where a name is asked for", traktorBare, "Mix", ""},
        {"Traktor, broken: no collection", traktorBare.substr(0, traktorBare.size() - 6), std::nullopt, "",
         Outcome::cannotRead},
        {"rekordbox: by TrackID", rekordbox, std::nullopt, "Band - Song\nc\n"},
        {"rekordbox: by Location", rekordbox, "Mix", "c\n"},
        {"rekordbox: without playlists, the collection", rekordboxBare, std::nullopt, "Band - Song\nc\n"},
        {"Spotify: the first that gives an entry", spotify, std::nullopt, "A - One\n"},
        {"Spotify: by its name before its items", spotify, "Mix", ""},
        {"Spotify: a name after the items names nothing", spotify, "Late", "", Outcome::playlistNotFound},
        {"Spotify: without items, by its name anywhere", spotify, "No items", ""},
    };
    for (const Case& c : cases) {
        // Only the name is set, and declared encodings stay at their default. The call to
        // expectSame below does the same through BothOptions.
        const reference::Conversion truth = reference::convert(c.playlist, "list", {.playlistName = c.wanted});
        EXPECT_EQ(truth.echo, c.echo) << c.what;
        EXPECT_EQ(truth.outcome, c.outcome) << c.what;
        expectSame(c.playlist, c.what, "list", {.playlistName = c.wanted});
    }
}

// Checks each example in the reference against the expected text and then compares the converter
// with the reference, under the title "list" and with default options.
void expectExamples(const std::vector<ExampleCase>& cases)
{
    for (const ExampleCase& c : cases) {
        const reference::Conversion truth = reference::convert(c.playlist, "list");
        EXPECT_EQ(truth.echo, c.echo) << c.what;
        EXPECT_EQ(truth.outcome, c.outcome) << c.what;
        expectSame(c.playlist, c.what);
    }
}

TEST(ReferenceConverter, ReadsThePlayersTextFormats)
{
    // Some rows show which value wins. In VirtualDJ a blank title leaves the earlier "Kept" in
    // place, but an #EXTINF line without a title clears "T", so c.mp3 is named by its file. In
    // Audacious a title before the first uri belongs to the playlist, the last title of an entry
    // counts, and %0A is left as it stands. In AIMP the fields after the path are title and
    // artist; without a title the artist is not used either, and nothing after the SETTINGS line
    // is read. CUE tracks of type MODE1/2352 and CDI/2336 give no entry.
    expectExamples({
        {"the manual's VirtualDJ line",
         "#EXTVDJ:<time>21:17</time><artist>311</artist><title>Down</title>\nC:\\Music\\311\\02 Down.mp3\n",
         "311 - Down\n"},
        {"the manual's Audacious playlist",
         "title=Road%20Trip\nuri=file:///home/me/Music/The%20Band/05%20The%20Weight.flac\ntitle=The%20Weight\n"
         "artist=The%20Band\nlength=274000\nuri=http://radio.example/live\n",
         "The Band - The Weight\nhttp://radio.example/live\n"},
        {"the manual's AIMP content",
         "#-----SUMMARY-----#\n#-----CONTENT-----#\n-C:\\Music\\Quevedo\n"
         "C:\\Music\\Quevedo\\01 Song.mp3|Song|Quevedo|Album||||||||320|2|44100|195750\n"
         "C:\\Music\\Quevedo\\CAPRICHOSO.mp3||Quevedo|||||||||320|2|44100|195750\n",
         "Quevedo - Song\nCAPRICHOSO\n"},
        {"CUE data tracks", "FILE \"a.bin\" BINARY\n TRACK 01 MODE1/2352\n TITLE \"Data\"\n TRACK 02 Audio\n"
                            " TRACK 03 cdg\n TITLE \"Karaoke\"\n TRACK 04 CDI/2336\n TRACK 05\n",
         "Track 02\nKaraoke\nTrack 05\n"},
        {"VirtualDJ lines", "#EXTVDJ:<artist>311</artist><title>Down</title>\r\nC:\\a.mp3\r\n#EXTINF:1,Kept\r\n"
                            "  #extvdj:<artist>A</artist><title> </title>\r\nb.mp3\r\n#EXTVDJ:<title>T</title>\r\n"
                            "#EXTINF:2\r\nc.mp3\r\n",
         "311 - Down\nKept\nc\n"},
        {"Audacious", "title=Road%20Trip\nuri=file:///m/01%20A.flac\ntitle=Song%20%28Live%29\nartist=The%20Band\n"
                      "length=1\nuri = http://x/live \ntitle=%20\nuri=b.mp3\ntitle=B\ntitle=%0ABee\n",
         "The Band - Song (Live)\nhttp://x/live\n%0ABee\n"},
        {"AIMP", "#-----SUMMARY-----#\r\nName=x\r\n#-----CONTENT-----#\r\n-C:\\Music\r\nC:\\Music\\01 A.mp3||Artist\r\n"
                 "C:\\b.mp3|Bee|Band|Album\r\n#-----SETTINGS-----#\r\nc.mp3|C\r\n",
         "01 A\nBand - Bee\n"},
        {"XML damaged at its start", "..<?xml version=\"1.0\"?>\n<plist/>\n", "", Outcome::cannotRead},
    });
}

// DeaDBeeF's and Serato's binary playlists, whole and cut short anywhere.
TEST(ReferenceConverter, ReadsTheBinaryPlaylists)
{
    using namespace binary_playlist;
    // The first argument is the minor version of the format and agrees with the one given to
    // deadbeefPlaylist. In the first track the NUL in the artist separates two values, giving "A,
    // B", and "TITLE" wins over the later "title". In the second, the title of 20,000 letters is
    // not used, and the name comes from :URI, "02 Zwei", and not from the path.
    const std::vector<std::string> tracks = {
        deadbeefTrack(2, "/m/01 One.mp3", {{"artist", std::string("A\0B", 3)}, {"TITLE", "One"}, {"title", "x"}}),
        deadbeefTrack(2, "/m/02 Two.mp3", {{":URI", "/m/02 Zwei.mp3"}, {"title", std::string(20'000, 't')}}),
        deadbeefTrack(2, "/m/03.mp3", {{"title", "Line\r\nend"}}),
    };
    // The order matters, because the checks at the end of the test pick the first and the fifth
    // playlist by index. In the Serato playlist the second track holds two ptrk records, of which
    // the last counts; its lone surrogate DC00 gives U+FFFD. The empty otrk at the end gives no
    // entry.
    const std::vector<std::pair<const char*, std::string>> playlists = {
        {"DeaDBeeF 1.2", deadbeefPlaylist(2, tracks, tags({{"title", "List"}}))},
        {"DeaDBeeF 1.1", deadbeefPlaylist(1, {deadbeefTrack(1, "a.mp3", {{"title", "A"}})}, "")},
        {"DeaDBeeF 1.3", deadbeefPlaylist(3, {deadbeefTrack(3, "", {{":URI", "a/b.mp3"}})})},
        {"DeaDBeeF 1.0", deadbeefPlaylist(0, {})},
        {"Serato", crateVersion + column(u"song") + track(u"music/A - B.mp3") +
                       record("otrk", record("ptrk", utf16BigEndian(u"x")) + record("ptrk", utf16BigEndian(u"y/z\xDC00.ogg"))) +
                       record("otrk", "")},
    };
    for (const auto& [what, playlist] : playlists) {
        // Runs from the empty input up to and including the whole playlist, so a playlist of n
        // bytes is converted n + 1 times by each converter. Every byte added to the examples makes
        // the test slower.
        for (std::size_t size = 0; size <= playlist.size(); ++size) {
            // No expected text could be written for so many cuts, so the converter is compared
            // with the reference alone. The size in the label is enough to rebuild the failing
            // input.
            expectSame(playlist.substr(0, size), std::string(what) + " cut at " + std::to_string(size));
        }
    }
    // These two checks hold the reference to known names for whole playlists; without them the
    // cuts above would show only that the converters agree.
    EXPECT_EQ(reference::convert(playlists[0].second, "list").echo, "A, B - One\n02 Zwei\nLine end\n");
    EXPECT_EQ(reference::convert(playlists[4].second, "list").echo, "A - B\nz\xEF\xBF\xBD\n");
}

// Puts a zero byte after each character, so "T" becomes 54 00. This is right only for ASCII: the
// two UTF-8 bytes of a letter past it would become two separate characters. The pieces below
// therefore write such characters as raw bytes.
std::string utf16LittleEndian(const std::string& ascii)
{
    std::string units;
    for (const char c : ascii) {
        units += c;
        units += '\0';
    }
    return units;
}

// Each piece is moved across the places where the converter's reads end, a
// byte at a time, behind padding that gives no entry.
TEST(ReferenceConverter, SameWhereverReadsEnd)
{
    // The playlist is put together as before, padding, piece and after, and only the length of the
    // padding changes. Together, before and piece must stay shorter than the smallest boundary,
    // 4096, or the subtraction in the loop below wraps around.
    struct Piece {
        const char* what;
        std::string before;  // the start of the playlist and of the padding
        // It must be a character that may be repeated at that place: a letter within a comment, a
        // line or a quoted value, but a blank between the elements of the ASX piece.
        char filler;         // the padding, as many as it takes
        std::string piece;   // the end of the padding and the piece
        // What completes the playlist, or leaves it cut short: one piece ends after three bytes of
        // a four-byte UTF-8 character, and the UTF-16 one after the first half of a surrogate
        // pair.
        std::string after;
    };
    // The pieces are packed with tokens of several bytes that a read can split, such as CR LF, a
    // byte-order mark, %41, &#x1F3B9;, a CDATA section, doubled quotes and the JSON escapes of a
    // surrogate pair. In the first JSON piece and in the CSV piece the padding lies inside a
    // value, so very long values are read as well.
    const std::vector<Piece> pieces = {
        {"M3U", "#EXTM3U\r\n#", 'x', "\r\n\xEF\xBB\xBF#EXTINF:1,\"a,b\",T &amp;\r\n\r\nfile:///x/%41%0A.mp3\r\n", "z.mp3"},
        {"PLS", "[playlist]\r\n", 'x', "\r\nFile7 =\tone.mp3\rTitle07=Seven\r", "File8=two"},
        {"XSPF", "<playlist><trackList><!--", 'x',
         "--><track><title>&#x1F3B9;&amp;&#65;<![CDATA[&]]></title></track><track><location>a\r\nb.ogg</location></track>",
         "</trackList></playlist>"},
        {"ASX", "<asx>", ' ', "<Entry><REF href='&lt;&#x41;'/></ENTRY>", "</ASX>"},
        {"letters", "#EXTM3U\r\n#", 'x', "\r\n#EXTINF:1, Caf\xE9 \x92\t\r\nc.mp3\r\nBj\xC3\xB6rk.mp3\r\n", "\xF0\x9F\x8E"},
        {"XML letters", "<asx><!--", 'x', "--><entry><title>\xC3<![CDATA[\xA9]]>&#146;</title></entry>"
         "<entry><title>\xE9&#x<!---->41;</title></entry>", "</asx>"},
        {"CUE", "FILE a.wav\r\nREM ", 'x', "\r\n  TRACK 01 AUDIO\r\n    TITLE \"T\"\r\n  PERFORMER \"P\"\r", "TRACK 2"},
        {"MPC-HC", "MPCPLAYLIST\r\n1,type,", 'x', "\r\n2,label,Two\r\n1,filename,one.mkv\r", "2,filename,two"},
        {"JSON", "{\"tracks\": [{\"artist\": \"", 'x',
         "\", \"track\": \"T \\u00e9\\ud83c\\udfb9\"}, {\"title\": \" \", \"location\": [\"a\\r\\nb.ogg\"]}, {\"track\": \"B",
         "\"}]}"},
        {"JSON told past the first block", "{\"pad\": \"", 'x', "\", \"tracks\": [{\"track\": \"T\"}]", "}"},
        {"JSON that is no playlist", "{\"pad\": \"", 'x', "\", \"volume\": 3}", ""},
        {"JSON broken", "{\"pad\": \"", 'x', "\", \"volume\": 3,, \"tracks\": []}", ""},
        {"CSV", "Title,Artist\n\"", 'x', "\"\n\"a \"\"q\"\" \r\nb\",C\r", ",D"},
        {"UTF-16", "\xFF\xFE" + utf16LittleEndian("#"), 'x',
         utf16LittleEndian("\r\n#EXTINF:1,T") + "\x3C\xD8\x39\xDF" + utf16LittleEndian("\r\nt.mp3\r\n"), "\x3C\xD8"},
    };
    for (const Piece& p : pieces) {
        for (const std::size_t boundary : {std::size_t{4096}, std::size_t{65536}, std::size_t{262144}}) {
            // With this much padding the piece ends exactly at the boundary. The M3U piece, for
            // example, is then read whole before the boundary, and "z.mp3" begins right on it.
            const std::size_t firstPadding = boundary - p.before.size() - p.piece.size();
            // Each step moves the piece one byte further, until it begins one byte past the
            // boundary. A piece of 10 bytes at boundary 4096 begins at offsets 4086 to 4097, which
            // makes 12 placements, and every gap between two of its bytes falls on the boundary
            // once.
            for (std::size_t padding = firstPadding; padding < firstPadding + p.piece.size() + 2; ++padding) {
                // In the UTF-16 piece the padding is counted in bytes, so an odd number shifts all
                // that follows by half a unit and turns it into other characters. Both converters
                // must still agree on those.
                const std::string playlist = p.before + std::string(padding, p.filler) + p.piece + p.after;
                expectSame(playlist, std::string(p.what) + " after " + std::to_string(padding));
            }
        }
    }
}

}  // namespace
