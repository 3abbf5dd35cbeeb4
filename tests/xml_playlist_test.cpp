#include "conversion_outcome.h"
#include "stand_in_encodings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

using conversion::convert;
using conversion::EntriesCase;
using conversion::Outcome;
using playlist2html::Failure;
using playlist2html::FailureCode;

// A document as it stands, and followed by white space, which may stand
// after the root: with plenty of bytes after each tag the reader takes its
// quick path for the usual tags, and near the end the general one.
std::vector<std::string> asShortAndLong(const std::string& document)
{
    return {document, document + std::string(300, ' ')};
}

void expectEntries(const std::vector<EntriesCase>& cases)
{
    conversion::expectEntries(cases, asShortAndLong);
}

TEST(XmlPlaylist, Xspf)
{
    expectEntries({
        {"as VLC writes it",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<playlist xmlns=\"http://xspf.org/ns/0/\" xmlns:vlc=\"http://www.videolan.org/vlc/playlist/ns/0/\" version=\"1\">\n"
         "\t<title>My list</title>\n\t<trackList>\n"
         "\t\t<track>\n\t\t\t<location>file:///D:/Music/01%20Invisible%20(RED).mp3</location>\n"
         "\t\t\t<duration>215000</duration>\n"
         "\t\t\t<extension application=\"http://www.videolan.org/vlc/playlist/0\"><vlc:id>0</vlc:id></extension>\n"
         "\t\t</track>\n"
         "\t\t<track><location>http://radio.example/live</location><title>Night &amp; Day</title></track>\n"
         "\t</trackList>\n"
         "\t<extension application=\"http://www.videolan.org/vlc/playlist/0\"><vlc:item tid=\"0\"/></extension>\n"
         "</playlist>\n",
         "01 Invisible (RED)\nNight & Day\n"},
        {"texts: references, CDATA, comments, line ends and white space",
         "<playlist><trackList><track><title>\r\n  A &lt;b&gt; &#233;&#xE9; <![CDATA[<i>&amp;</i>]]><!-- no -->z\r\n"
         "second line\tend  </title></track></trackList></playlist>",
         "A <b> \xC3\xA9\xC3\xA9 <i>&amp;</i>z second line\tend\n"},
        {"a blank title gives the location's name; the first title and location count",
         "<playlist><trackList><track><title> </title><title>Second</title><location>a/b.ogg</location>"
         "<location>c.ogg</location></track></trackList></playlist>",
         "b\n"},
        {"a track with neither, and tracks outside trackList, give nothing",
         "<playlist><track><title>Outside</title></track><trackList><track><creator>X</creator></track>"
         "<track><extension><title>Nested</title></extension></track></trackList></playlist>",
         ""},
        {"namespace prefixes do not count",
         "<x:playlist xmlns:x=\"http://xspf.org/ns/0/\"><x:trackList><x:track><x:title>P</x:title></x:track>"
         "</x:trackList></x:playlist>",
         "P\n"},
        {"a reference to no character is U+FFFD; a bare & stays",
         "<playlist><trackList><track><title>&#0;&#xD800;&#x110000;&#99999999999; &nbsp; R&B &#x; &#</title></track>"
         "</trackList></playlist>",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD &nbsp; R&B &#x; &#\n"},
        {"a byte-order mark, a document type without internal subset, comments and PIs before the root",
         "\xEF\xBB\xBF  \r\n<?xml version='1.0'?><!-- c --><?pi x?>\n<!DOCTYPE playlist PUBLIC \"-//x>y//\" 'u'>"
         "<playlist><trackList><track><title>T</title></track></trackList></playlist><!-- after -->\n",
         "T\n"},
    });
}

TEST(XmlPlaylist, WplAndZpl)
{
    expectEntries({
        {"as Windows Media Player writes it",
         "<?wpl version=\"1.0\"?>\r\n<smil>\r\n    <head>\r\n        <meta name=\"Generator\" content=\"Microsoft Windows "
         "Media Player -- 12.0\"/>\r\n        <title>Mix</title>\r\n    </head>\r\n    <body>\r\n        <seq>\r\n"
         "            <media src=\"..\\Music\\Artist\\01 Song.wma\" albumTitle=\"A\" trackTitle=\"Song &amp; Dance\"/>\r\n"
         "            <media src=\"..\\Music\\Artist\\02 Other.wma\" tid=\"{1}\"/>\r\n"
         "            <media trackTitle=\"No source, no entry\"/>\r\n"
         "        </seq>\r\n    </body>\r\n</smil>\r\n",
         "Song & Dance\n02 Other\n"},
        {"an attribute's line ends are spaces, its white space at the ends dropped",
         "<smil><body><seq><media src=' a/b.wma\r\n' trackTitle='\t Line\r\nbreak\rand\nmore '/>"
         "<media src='&#10;c.wma'/></seq></body></smil>",
         "Line break and more\nc\n"},
        {"as Zune writes it",
         "<?zpl version=\"2.0\"?>\n<smil><head><guid>{x}</guid></head><body><seq>"
         "<media src='C:\\Users\\me\\Music\\Band\\03 Track.mp3' serviceId='{y}' trackTitle='  ' albumArtist='Band'></media>"
         "<media trackTitle='Live &lt;3' src='http://x/y'/></seq></body></smil>",
         "03 Track\nLive <3\n"},
    });
}

TEST(XmlPlaylist, Smil)
{
    expectEntries({
        {"audio, video and ref anywhere in body; title or trackTitle, else the source's name",
         "<smil><head><meta name='title' content='Mix'/><audio src='head.mp3'/></head><body><seq>"
         "<audio src='a/01 One.mp3' title='One'/><par><video src='clip.mp4' title='  '/><ref src='http://x/live'/></par>"
         "</seq><media src='b.wma' trackTitle='Two' title='not this'/><audio title='no source, no entry'/></body>"
         "<audio src='after.mp3'/></smil>",
         "One\nclip\nhttp://x/live\nTwo\n"},
        {"a switch plays one of its alternatives: the first counts",
         "<smil><body><switch><audio src='high.mp3' title='High'/><seq><audio src='low.mp3'/></seq></switch>"
         "<switch><video src='hd.mp4'/></switch><audio src='next.mp3'/></body></smil>",
         "High\nhd\nnext\n"},
    });
}

TEST(XmlPlaylist, B4s)
{
    expectEntries({
        {"as Winamp writes it: the Name, else the Playstring's name",
         "<?xml version=\"1.0\" encoding='UTF-8' standalone=\"yes\"?>\r\n<WinampXML>\r\n"
         "<!-- Generated by: Nullsoft Winamp3 version 3.0d -->\r\n"
         "  <playlist num_entries=\"3\" label=\"Playlist 001\">\r\n"
         "    <entry Playstring=\"file:C:\\Music\\01 Song.mp3\">\r\n      <Name>Artist &amp; Band - Song</Name>\r\n"
         "      <Length>240000</Length>\r\n    </entry>\r\n"
         "    <entry Playstring=\"file:C:\\Music\\02%20Other.mp3\"><Name> </Name></entry>\r\n"
         "    <entry Playstring=\"http://radio.example/live\"/>\r\n    <entry><Length>1</Length></entry>\r\n"
         "  </playlist>\r\n  <entry Playstring=\"file:outside.mp3\"/>\r\n</WinampXML>\r\n",
         "Artist & Band - Song\n02 Other\nhttp://radio.example/live\n"},
    });
}

TEST(XmlPlaylist, AsxEntryRefs)
{
    expectEntries({
        {"in document order with the entries, by their href's name",
         "<ASX version=\"3.0\"><ENTRY><TITLE>A</TITLE><REF HREF=\"http://a/live\"/></ENTRY>"
         "<ENTRYREF HREF=\"http://radio.example/more.asx\"/><entryref/><EntryRef href=' '/>"
         "<Entry><Ref href=\"http://b/c.wma\"/></Entry></ASX>",
         "A\nhttp://radio.example/more.asx\nhttp://b/c.wma\n"},
    });
}

// The library's head and its tracks, as iTunes and Apple Music export them.
const std::string libraryHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n<dict>\n\t<key>Major Version</key><integer>1</integer>\n"
    "\t<key>Music Folder</key><string>file://localhost/C:/Users/me/Music/</string>\n"
    "\t<key>Tracks</key>\n\t<dict>\n"
    "\t\t<key>101</key>\n\t\t<dict>\n\t\t\t<key>Track ID</key><integer>101</integer>\n"
    "\t\t\t<key>Name</key><string>Song &#38; Dance</string>\n\t\t\t<key>Artist</key><string>Band</string>\n"
    "\t\t\t<key>Location</key><string>file://localhost/C:/Users/me/Music/x.mp3</string>\n\t\t</dict>\n"
    "\t\t<key>102</key>\n\t\t<dict><key>Track ID</key><integer>102</integer><key>Compilation</key><true/>"
    "<key>Location</key><string>file://localhost/Users/me/Music/02%20Untitled.m4a</string></dict>\n"
    "\t\t<key>103</key>\n\t\t<dict><key>Track ID</key><integer>103</integer><key>Name</key><string>Alone</string>"
    "<key>Artist</key><string> </string></dict>\n"
    "\t\t<key>104</key>\n\t\t<dict><key>Track ID</key><integer>104</integer><key>Kind</key><string>x</string></dict>\n"
    "\t</dict>\n";

std::string playlistOf(const std::string& name, const std::string& trackIds)
{
    std::string items;
    for (const char id : trackIds) {
        items += "\t\t\t\t<dict>\n\t\t\t\t\t<key>Track ID</key><integer>10" + std::string(1, id) + "</integer>\n\t\t\t\t</dict>\n";
    }
    return "\t\t<dict>\n\t\t\t<key>Name</key><string>" + name + "</string>\n\t\t\t<key>Playlist ID</key><integer>7</integer>\n"
           "\t\t\t<key>Playlist Items</key>\n\t\t\t<array>\n" + items + "\t\t\t</array>\n\t\t</dict>\n";
}

TEST(XmlPlaylist, ItunesLibrary)
{
    const std::string tail = "</dict>\n</plist>\n";
    // The track table may be named anywhere in the first 4,096 bytes: here
    // a long music folder puts it at their end.
    std::string farHead = libraryHead;
    const std::string_view trackTable = "\t<key>Tracks</key>";
    const std::size_t tracksAt = farHead.find(trackTable);
    farHead.insert(farHead.find("</string>"), 4096 - tracksAt - trackTable.size(), 'x');
    expectEntries({
        {"the track table named at the end of the first 4,096 bytes",
         farHead + "\t<key>Playlists</key>\n\t<array>\n" + playlistOf("Library", "31924") + "\t</array>\n" + tail,
         "Alone\nBand - Song & Dance\n02 Untitled\n"},
        {"the first playlist's items, in order, as their tracks",
         libraryHead + "\t<key>Playlists</key>\n\t<array>\n" + playlistOf("Library", "31924") +
             playlistOf("Second", "1") + "\t</array>\n" + tail,
         "Alone\nBand - Song & Dance\n02 Untitled\n"},
        {"an export without playlists", libraryHead + tail, ""},
        {"a playlist without items gives none, so the next that gives one counts; values that are not what their "
         "key names",
         libraryHead + "\t<key>Playlists</key>\n\t<array>\n\t\t<dict><key>Name</key><string>Empty</string></dict>\n" +
             playlistOf("Later", "1") + "\t</array>\n\t<key>Tracks</key><string>x</string>\n" + tail,
         "Band - Song & Dance\n"},
        {"an item without a Track ID names no track, and a track without one is none, but an empty ID is one",
         "<plist><dict><key>Tracks</key><dict><dict><key>Name</key><string>No ID</string></dict>"
         "<dict><key>Track ID</key><integer/><key>Name</key><string>Empty ID</string></dict></dict>"
         "<key>Playlists</key><array><dict><key>Playlist Items</key><array><dict/><dict><key>Name</key><string/></dict>"
         "<dict><key>Track ID</key><string></string></dict></array></dict></array></dict></plist>",
         "Empty ID\n"},
    });
}

// Without a name asked for, the first playlist that gives an entry; with
// one, the first of that name, named before its items, whatever it gives;
// no playlist of the name writes nothing and fails once the whole library
// is read.
TEST(XmlPlaylist, ItunesLibraryPlaylistChosen)
{
    const std::string tail = "</dict>\n</plist>\n";
    const std::string nameAfterItems = "\t\t<dict>\n\t\t\t<key>Playlist Items</key>\n\t\t\t<array><dict><key>Track ID</key>"
                                       "<integer>101</integer></dict></array>\n\t\t\t<key>Name</key><string>Late</string>\n"
                                       "\t\t</dict>\n";
    const std::string library = libraryHead + "\t<key>Playlists</key>\n\t<array>\n" + playlistOf("Library", "9") +
                                playlistOf("Summer", "3") + playlistOf(" Road trip ", "") + nameAfterItems +
                                playlistOf("Summer", "2") + playlistOf("Caf\xC3\xA9", "1") + "\t</array>\n" + tail;
    struct Case {
        const char* what;
        std::optional<std::string> wanted;
        std::string echo;
        std::optional<FailureCode> failure = std::nullopt;
    };
    const Case cases[] = {
        {"none asked for: the first whose items name a track", std::nullopt, "Alone\n"},
        {"the first of the name", "Summer", "Alone\n"},
        {"outer blanks do not count, and a playlist that gives nothing is chosen", "Road trip\t", ""},
        {"a name in the legacy code page", "Caf\xE9", "Band - Song & Dance\n"},
        {"a name after the items names nothing", "Late", "", FailureCode::playlistNotFound},
        {"letter case counts", "summer", "", FailureCode::playlistNotFound},
    };
    for (const Case& c : cases) {
        const Outcome outcome = convert(library, "list", {.playlistName = c.wanted});
        EXPECT_EQ(outcome.failure, c.failure) << c.what;
        EXPECT_EQ(outcome.echo, c.echo) << c.what;
        if (c.failure) {
            EXPECT_EQ(outcome.body, "") << c.what;
        }
    }
    // A library broken before its end fails to read, not to find.
    const Outcome broken = convert(library.substr(0, library.size() - tail.size()), "list", {.playlistName = "None"});
    EXPECT_EQ(broken.failure, FailureCode::cannotRead);
}

struct LibraryCase {
    const char* what;
    std::string library;
    std::optional<std::string> wanted;
    std::string echo;
    std::optional<FailureCode> failure = std::nullopt;
};

// Each case's library, with the playlist asked for, gives its entries, or
// fails with nothing written.
void expectLibraries(const std::vector<LibraryCase>& cases)
{
    for (const LibraryCase& c : cases) {
        for (const std::string& library : asShortAndLong(c.library)) {
            const Outcome outcome = convert(library, "list", {.playlistName = c.wanted});
            EXPECT_EQ(outcome.failure, c.failure) << c.what;
            EXPECT_EQ(outcome.echo, c.echo) << c.what;
            if (c.failure) {
                EXPECT_EQ(outcome.body, "") << c.what << ": nothing written";
            }
        }
    }
}

// As Rhythmbox writes playlists.xml: a query first, then static playlists,
// and the play queue.
const std::string rhythmboxPlaylists =
    "<?xml version=\"1.0\"?>\n<rhythmdb-playlists>\n"
    "  <playlist name=\"My Top Rated\" show-browser=\"false\" browser-position=\"180\" search-type=\"search-match\" "
    "type=\"automatic\" sort-key=\"Rating\" sort-direction=\"1\">\n"
    "    <conjunction>\n      <equals prop=\"type\">song</equals>\n      <greater prop=\"rating\">4</greater>\n"
    "    </conjunction>\n  </playlist>\n"
    "  <playlist name=\"Empty\" show-browser=\"false\" browser-position=\"180\" search-type=\"search-match\" type=\"static\"/>\n"
    "  <playlist name=\"Road &amp; Trip\" show-browser=\"false\" browser-position=\"180\" search-type=\"search-match\" "
    "type=\"static\">\n"
    "    <location>file:///home/me/Music/Artist/01%20Song%20%231.mp3</location>\n"
    "    <location> </location>\n"
    "    <location>http://example.com/stream.ogg</location>\n  </playlist>\n"
    "  <playlist name=\"Caf\xC3\xA9\" show-browser=\"true\" browser-position=\"180\" search-type=\"search-match\" "
    "type=\"static\">\n    <location>file:///home/me/Music/Bj%C3%B6rk/03%20J%C3%B3ga.flac</location>\n  </playlist>\n"
    "  <playlist name=\"Play Queue\" show-browser=\"false\" browser-position=\"180\" search-type=\"search-match\" "
    "type=\"queue\">\n    <location>file:///home/me/Music/queued.mp3</location>\n  </playlist>\n"
    "</rhythmdb-playlists>\n";

TEST(XmlPlaylist, RhythmboxPlaylists)
{
    expectLibraries({
        {"the first static playlist that gives an entry: its locations' names", rhythmboxPlaylists, std::nullopt,
         "01 Song #1\nhttp://example.com/stream.ogg\n"},
        {"one asked for by name", rhythmboxPlaylists, "Caf\xC3\xA9", "03 J\xC3\xB3ga\n"},
        {"a static playlist that gives none, asked for", rhythmboxPlaylists, "Empty", ""},
        {"the queue is no playlist of its own", rhythmboxPlaylists, "Play Queue", "", FailureCode::playlistNotFound},
        {"nor is a query", rhythmboxPlaylists, "My Top Rated", "", FailureCode::playlistNotFound},
        {"only the root's playlists and their own locations count",
         "<rhythmdb-playlists><x><playlist type='static' name='A'><location>a.mp3</location></playlist></x>"
         "<playlist type='static' name='B'><x><location>b.mp3</location></x><location>c.mp3</location></playlist>"
         "</rhythmdb-playlists>",
         std::nullopt, "c\n"},
    });
}

// As Traktor writes an NML file: the collection's tracks, then a tree of
// folders, playlists and smart lists.
std::string traktorCollection(const std::string& playlists)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n<NML VERSION=\"19\">"
           "<HEAD COMPANY=\"www.native-instruments.com\" PROGRAM=\"Traktor\"></HEAD>\n"
           "<MUSICFOLDERS></MUSICFOLDERS>\n<COLLECTION ENTRIES=\"4\">\n"
           "<ENTRY MODIFIED_DATE=\"2024/7/30\" MODIFIED_TIME=\"64041\" AUDIO_ID=\"AYMAEiEzRGZ3\" "
           "TITLE=\"The Global Village\" ARTIST=\"Nickodemus\"><LOCATION DIR=\"/:Music to Spin/:Nickodemus/:\" "
           "FILE=\"12 The Global Village.m4a\" VOLUME=\"Music\" VOLUMEID=\"Music\"></LOCATION>\n"
           "<ALBUM TRACK=\"12\" TITLE=\"Sun People\"></ALBUM><INFO BITRATE=\"256000\" GENRE=\"World\" PLAYTIME=\"331\" "
           "FLAGS=\"12\" FILESIZE=\"10344\"></INFO><TEMPO BPM=\"118.000000\" BPM_QUALITY=\"100.000000\"></TEMPO>"
           "</ENTRY>\n"
           "<ENTRY MODIFIED_DATE=\"2024/7/30\" TITLE=\"Untitled &amp; Alone\"><LOCATION DIR=\"/:Users/:me/:\" "
           "FILE=\"b.mp3\" VOLUME=\"C:\"></LOCATION></ENTRY>\n"
           "<ENTRY ARTIST=\"Nobody\"><LOCATION DIR=\"/:Users/:me/:\" FILE=\"03 No Title.mp3\" VOLUME=\"C:\"></LOCATION>"
           "</ENTRY>\n"
           "<ENTRY><LOCATION DIR=\"/:Users/:me/:\" FILE=\" \" VOLUME=\"C:\"></LOCATION></ENTRY>\n"
           "</COLLECTION>\n<SETS ENTRIES=\"0\"></SETS>\n" +
           playlists + "<INDEXING></INDEXING>\n</NML>\n";
}

std::string traktorEntry(const std::string& key)
{
    return "<ENTRY><PRIMARYKEY TYPE=\"TRACK\" KEY=\"" + key + "\"></PRIMARYKEY></ENTRY>\n";
}

TEST(XmlPlaylist, TraktorLibrary)
{
    const std::string playlists =
        "<PLAYLISTS><NODE TYPE=\"FOLDER\" NAME=\"$ROOT\"><SUBNODES COUNT=\"4\">\n"
        "<NODE TYPE=\"SMARTLIST\" NAME=\"Smart\"><SMARTLIST UUID=\"x\"><SEARCH_EXPRESSION VERSION=\"1\" "
        "QUERY=\"$ARTIST % &quot;a&quot;\"></SEARCH_EXPRESSION></SMARTLIST></NODE>\n"
        "<NODE TYPE=\"PLAYLIST\" NAME=\"_LOOPS\"><PLAYLIST ENTRIES=\"0\" TYPE=\"LIST\" UUID=\"1\"></PLAYLIST></NODE>\n"
        "<NODE TYPE=\"FOLDER\" NAME=\"Gigs\"><SUBNODES COUNT=\"2\">\n"
        "<NODE TYPE=\"PLAYLIST\" NAME=\"Warmup\"><PLAYLIST ENTRIES=\"5\" TYPE=\"LIST\" UUID=\"2\">\n" +
        traktorEntry("C:/:Users/:me/:03 No Title.mp3") +
        traktorEntry("Music/:Music to Spin/:Nickodemus/:12 The Global Village.m4a") +
        traktorEntry("D:/:Gone/:Missing Track.mp3") +
        "<ENTRY><PRIMARYKEY TYPE=\"STEM\" KEY=\"C:/:Users/:me/:b.mp3\"></PRIMARYKEY>"
        "<PRIMARYKEY TYPE=\"TRACK\" KEY=\"C:/:Users/:me/:b.mp3\"></PRIMARYKEY>"
        "<PRIMARYKEY TYPE=\"TRACK\" KEY=\"Music/:Music to Spin/:Nickodemus/:12 The Global Village.m4a\"></PRIMARYKEY>"
        "</ENTRY>\n" +
        traktorEntry("C:/:Users/:me/: ") + "<ENTRY><PRIMARYKEY TYPE=\"TRACK\"></PRIMARYKEY></ENTRY>\n" +
        "<NODE TYPE=\"PLAYLIST\" NAME=\"Inside\"><PLAYLIST>" + traktorEntry("C:/:Users/:me/:b.mp3") +
        "</PLAYLIST></NODE>\n</PLAYLIST></NODE>\n"
        "<NODE TYPE=\"PLAYLIST\" NAME=\"Peak &amp; Time\"><PLAYLIST ENTRIES=\"1\" TYPE=\"LIST\" UUID=\"3\">" +
        traktorEntry("C:/:Users/:me/:b.mp3") + "</PLAYLIST></NODE>\n</SUBNODES></NODE>\n</SUBNODES></NODE></PLAYLISTS>\n";
    const std::string history =
        "<PLAYLISTS><NODE TYPE=\"FOLDER\" NAME=\"$ROOT\"><SUBNODES COUNT=\"1\"><NODE TYPE=\"PLAYLIST\" NAME=\"HISTORY\">"
        "<PLAYLIST ENTRIES=\"2\" TYPE=\"PROTOCOL\" UUID=\"h\">\n"
        "<ENTRY><PRIMARYKEY TYPE=\"TRACK\" KEY=\"C:/:Users/:me/:b.mp3\"></PRIMARYKEY><EXTENDEDDATA DECK=\"1\" "
        "DURATION=\"241.700394\" EXTENDEDTYPE=\"HistoryData\" PLAYEDPUBLIC=\"1\" STARTDATE=\"132319762\" "
        "STARTTIME=\"68839\"></EXTENDEDDATA></ENTRY>\n"
        "<ENTRY><PRIMARYKEY TYPE=\"TRACK\" KEY=\"Music/:Music to Spin/:Nickodemus/:12 The Global Village.m4a\">"
        "</PRIMARYKEY><EXTENDEDDATA DECK=\"2\" EXTENDEDTYPE=\"HistoryData\"></EXTENDEDDATA></ENTRY>\n"
        "</PLAYLIST></NODE></SUBNODES></NODE></PLAYLISTS>\n";
    const std::string emptyPlaylists = "<PLAYLISTS><NODE TYPE=\"FOLDER\" NAME=\"$ROOT\"><SUBNODES>"
                                       "<NODE TYPE=\"PLAYLIST\" NAME=\"_RECORDINGS\"><PLAYLIST/></NODE>"
                                       "</SUBNODES></NODE></PLAYLISTS>\n";
    const std::string collection = "Nickodemus - The Global Village\nUntitled & Alone\n03 No Title\n";
    expectLibraries({
        {"the first playlist that gives an entry: tracks by their keys, a key that names none by its file",
         traktorCollection(playlists), std::nullopt,
         "03 No Title\nNickodemus - The Global Village\nMissing Track\nUntitled & Alone\n"},
        {"a playlist asked for by name, anywhere in the tree", traktorCollection(playlists), "Peak & Time",
         "Untitled & Alone\n"},
        {"a playlist inside another is none of its own", traktorCollection(playlists), "Inside", "",
         FailureCode::playlistNotFound},
        {"nor is a smart list", traktorCollection(playlists), "Smart", "", FailureCode::playlistNotFound},
        {"a history file", traktorCollection(history), std::nullopt, "Untitled & Alone\nNickodemus - The Global Village\n"},
        {"a bare collection shows every track that gives an entry, in order", traktorCollection(""), std::nullopt,
         collection},
        {"so does one whose playlists give none", traktorCollection(emptyPlaylists), std::nullopt, collection},
        {"but not when a playlist is asked for", traktorCollection(emptyPlaylists), "_RECORDINGS", ""},
        {"nor when none has the name", traktorCollection(""), "Warmup", "", FailureCode::playlistNotFound},
    });
}

// As rekordbox exports its collection: the tracks, then a tree of folders
// (Type 0) and playlists (Type 1) that name tracks by TrackID or Location.
std::string rekordboxExport(const std::string& playlists)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<DJ_PLAYLISTS Version=\"1.0.0\">\n"
           "  <PRODUCT Name=\"rekordbox\" Version=\"6.8.4\" Company=\"AlphaTheta\"/>\n  <COLLECTION Entries=\"3\">\n"
           "    <TRACK TrackID=\"12\" Name=\"Song &amp; Dance\" Artist=\"Band\" Composer=\"\" Album=\"Al\" Grouping=\"\" "
           "Genre=\"House\" Kind=\"MP3 File\" Size=\"100\" TotalTime=\"300\" DiscNumber=\"0\" TrackNumber=\"1\" "
           "Year=\"2019\" AverageBpm=\"120.00\" DateAdded=\"2024-01-01\" BitRate=\"320\" SampleRate=\"44100\" "
           "Comments=\"\" PlayCount=\"7\" Rating=\"204\" Location=\"file://localhost/C:/Music/a.mp3\" Remixer=\"\" "
           "Tonality=\"Am\" Label=\"\" Mix=\"\">\n"
           "      <TEMPO Inizio=\"0.025\" Bpm=\"120.00\" Metro=\"4/4\" Battito=\"1\"/>\n"
           "      <POSITION_MARK Name=\"\" Type=\"0\" Start=\"12.3\" Num=\"-1\"/>\n    </TRACK>\n"
           "    <TRACK TrackID=\"13\" Name=\"\" Artist=\"Nobody\" Location=\"file://localhost/Users/dj/Music/track%20one.mp3\"/>\n"
           "    <TRACK TrackID=\"14\" Name=\"Alone\" Artist=\" \" Location=\"file://localhost/Users/dj/Music/c.mp3\"/>\n"
           "  </COLLECTION>\n  <PLAYLISTS>\n" +
           playlists + "  </PLAYLISTS>\n</DJ_PLAYLISTS>\n";
}

TEST(XmlPlaylist, RekordboxLibrary)
{
    const std::string playlists =
        "    <NODE Type=\"0\" Name=\"ROOT\" Count=\"3\">\n      <NODE Type=\"0\" Name=\"Gigs\" Count=\"2\">\n"
        "        <NODE Name=\"Empty\" Type=\"1\" KeyType=\"0\" Entries=\"0\"/>\n"
        "        <NODE Name=\"Warmup\" Type=\"1\" KeyType=\"0\" Entries=\"4\">\n"
        "          <TRACK Key=\"14\"/>\n          <TRACK Key=\"99\"/>\n          <TRACK/>\n          <TRACK Key=\"12\"/>\n"
        "          <NODE Name=\"Inside\" Type=\"1\"><TRACK Key=\"13\"/></NODE>\n"
        "        </NODE>\n      </NODE>\n"
        "      <NODE Name=\"ByPath\" Type=\"1\" KeyType=\"1\" Entries=\"2\">\n"
        "        <TRACK Key=\"file://localhost/Users/dj/Music/track%20one.mp3\"/>\n        <TRACK Key=\"12\"/>\n"
        "      </NODE>\n      <NODE Name=\"NoKeyType\" Type=\"1\"><TRACK Key=\"13\"/></NODE>\n    </NODE>\n";
    expectLibraries({
        {"the first playlist that gives an entry: its tracks by TrackID; a key that names none gives none",
         rekordboxExport(playlists), std::nullopt, "Alone\nBand - Song & Dance\n"},
        {"by Location where the KeyType is 1", rekordboxExport(playlists), "ByPath", "track one\n"},
        {"by TrackID without a KeyType", rekordboxExport(playlists), "NoKeyType", "track one\n"},
        {"a playlist that gives none, asked for", rekordboxExport(playlists), "Empty", ""},
        {"a folder is no playlist", rekordboxExport(playlists), "Gigs", "", FailureCode::playlistNotFound},
        {"nor is a playlist inside another", rekordboxExport(playlists), "Inside", "", FailureCode::playlistNotFound},
        {"an export without playlists shows its collection", rekordboxExport(""), std::nullopt,
         "Band - Song & Dance\ntrack one\nAlone\n"},
    });
}

TEST(XmlPlaylist, Asx)
{
    expectEntries({
        {"as a radio station writes it, in any letter case",
         "<ASX version=\"3.0\">\r\n  <Title>Station</Title>\r\n  <Entry>\r\n    <Title>Morning Show</Title>\r\n"
         "    <Abstract>news</abstract>\r\n    <Ref href=\"http://radio.example/live?a=1&b=2\" />\r\n  </entry>\r\n"
         "  <ENTRY><ref/><REF HREF=\"mms://radio.example/backup\"/><Ref href='x'/></ENTRY>\r\n</asx>\r\n",
         "Morning Show\nmms://radio.example/backup\n"},
        {"an entry with neither title nor ref gives nothing", "<asx><entry><abstract>x</abstract></entry></asx>", ""},
    });
}

TEST(XmlPlaylist, NotAPlaylistLeavesThePageAlone)
{
    const std::string documents[] = {
        "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Feed</title></channel></rss>",
        "<!DOCTYPE html><html><body>Hello</body></html>",
        "<!DOCTYPE playlist [ <!ENTITY x \"boom\"> ]><playlist><trackList/></playlist>",
        "<?xml version=\"1.0\"?>",
        "<?xml version=\"1.0\"?><!-- never closed",
        "<",
        "< playlist>",
        "<!-- c --> text before <playlist/>",
        "<playlist",
        "\xEF\xBB\xBF<PLAYLIST><trackList/></PLAYLIST>",
        "</playlist><playlist/>",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleName</key><string>x</string></dict></plist>",
        // iTunes writes its track table at the start; a plist that names it later is not its export.
        "<plist><dict><key>Pad</key><string>" + std::string(4096, 'x') + "</string><key>Tracks</key><dict/></dict></plist>",
    };
    for (const std::string& given : documents) {
        for (const std::string& document : asShortAndLong(given)) {
            std::istringstream playlist(document);
            std::ostringstream page;
            std::ostringstream echo;
            try {
                playlist2html::convertStream(playlist, "list", page, echo);
                ADD_FAILURE() << "no failure: " << document;
            } catch (const Failure& failure) {
                EXPECT_EQ(failure.code, FailureCode::cannotRead) << document;
            }
            EXPECT_EQ(page.str(), "") << document;
        }
    }
}

TEST(XmlPlaylist, BrokenDocumentsKeepWhatWasWrittenWithoutTheTail)
{
    const std::string done = "<playlist><trackList><track><title>Done</title></track>";
    const EntriesCase cases[] = {
        {"an unclosed element at the end", done + "<track><title>Closed</title></track>", "Done\nClosed\n"},
        {"a < in text", done + "<track><title>a < b</title></track></trackList></playlist>", "Done\n"},
        {"a mismatched end tag", done + "<track><title>x</TITLE></track></trackList></playlist>", "Done\n"},
        {"an attribute without quotes", done + "<track a=b/></trackList></playlist>", "Done\n"},
        {"attributes without a blank between", done + "<track a='1'b='2'/></trackList></playlist>", "Done\n"},
        {"a second root", done + "</trackList></playlist><playlist/>", "Done\n"},
        {"text after the root", done + "</trackList></playlist> x", "Done\n"},
        {"a document type inside the root", done + "<!DOCTYPE x></trackList></playlist>", "Done\n"},
        {"an unclosed comment", done + "<!-- x", "Done\n"},
        {"an unclosed CDATA section", done + "<track><title><![CDATA[x</title></track>", "Done\n"},
        {"a mismatched end tag in WPL", "<smil><body><seq><media src='a.mp3'/></SEQ></body></smil>", "a\n"},
    };
    for (const EntriesCase& c : cases) {
        std::string body;
        for (std::size_t at = 0, end; (end = c.echo.find('\n', at)) != std::string::npos; at = end + 1) {
            body += c.echo.substr(at, end - at) + "<br>";
        }
        for (const std::string& playlist : asShortAndLong(c.playlist)) {
            const Outcome outcome = convert(playlist);
            EXPECT_EQ(outcome.failure, FailureCode::cannotRead) << c.what;
            EXPECT_EQ(outcome.echo, c.echo) << c.what;
            EXPECT_EQ(outcome.body, body) << c.what << ": no tail";
        }
    }
}
// A document that is not well-formed fails with what is wrong in words and
// where: the line and column while the reader holds every byte before the
// place, and the byte always. A column counts characters.
TEST(XmlPlaylist, BrokenDocumentsTellWhatIsWrongAndWhere)
{
    struct Case {
        const char* what;
        std::string playlist;
        std::string cause;
        std::uint64_t line;  // 0: no place, the document ended
        std::uint64_t column;
    };
    const std::string track = "<playlist><trackList><track><title>";  // 35 bytes
    const std::string seq = "<smil><body><seq>";                       // 17 bytes
    const Case cases[] = {
        {"a mismatched end tag", "<playlist><trackList>\n  <track><title>x</titl></track>",
         "</titl> does not close <title>", 2, 18},
        {"a mismatched end tag of the usual kind, its name shorter", track + "x</t>", "</t> does not close <title>", 1,
         37},
        {"an end tag that closes nothing", "<playlist/></playlist>", "</playlist> closes no element", 1, 12},
        {"an end tag with more than its name", track + "x</title x>", "the end tag </title> holds more than its name",
         1, 37},
        {"an attribute given twice", seq + "<media src='a.mp3' src='b.mp3'/>", "attribute src of <media> given twice", 1,
         37},
        {"an attribute without a value", seq + "<media src/>", "attribute src of <media> without a value", 1, 25},
        {"an attribute value in no quotes", seq + "<media src=a/>", "attribute src of <media> with a value in no quotes",
         1, 29},
        {"a < in an attribute value", seq + "<media src='a<b'/>", "attribute src of <media> with a < in its value", 1,
         31},
        {"an attribute name against the rules", seq + "<media 1src='a'/>",
         "attribute 1src of <media> named against the rules", 1, 25},
        {"attributes without white space between", seq + "<media a='1'b='2'/>",
         "no white space before an attribute in <media>", 1, 30},
        {"a / that does not end a tag", seq + "<media / >", "a / inside <media> that does not end it", 1, 25},
        {"a < in text", track + "a < b</title>", "< in text", 1, 38},
        {"a name against the rules", "<playlist>\n<1st/>", "<1st: a name against the rules", 2, 1},
        {"]]> in a text read", track + "a]]>b</title>", "]]> in text", 1, 37},
        {"]]> in a text skipped", "<playlist><trackList><track><creator>a]]>b</creator>", "]]> in text", 1, 39},
        {"text outside the root", "<playlist/>x", "text outside the root element", 1, 12},
        {"a second root", "<playlist/>\r\n<playlist/>", "a second root element <playlist>", 2, 1},
        {"CDATA outside the root", "<playlist/><![CDATA[x]]>", "a CDATA section outside the root element", 1, 12},
        {"an unknown declaration", "<playlist><!ELEMENT x>", "<! begins no comment, CDATA section or document type declaration",
         1, 11},
        {"a document type inside the root", "<playlist><!DOCTYPE playlist>",
         "a document type declaration inside the root element", 1, 11},
        {"a document type with an internal subset", "<!DOCTYPE playlist [ <!ENTITY x 'y'> ]><playlist/>",
         "a document type declaration with an internal subset", 1, 1},
        {"a document type without a name", "<?xml version='1.0'?>\n<!DOCTYPE>", "a document type declaration without a name",
         2, 1},
        {"a second document type", "<!DOCTYPE a><!DOCTYPE a><a/>", "a second document type declaration", 1, 13},
        {"a processing instruction's target", "<playlist><?1pi?>",
         "<?1pi?: a processing instruction's target against the name rules", 1, 11},
        {"an unclosed comment", "<playlist><!-- x", "an unclosed comment", 1, 11},
        {"an unclosed CDATA section", track + "<![CDATA[x", "an unclosed CDATA section", 1, 36},
        {"an unclosed processing instruction", "<playlist><?pi x", "an unclosed processing instruction", 1, 11},
        {"an unclosed tag", "<playlist><trackList", "an unclosed tag", 1, 11},
        {"an unclosed element at the end", "<playlist><trackList></trackList>", "the document ends inside <playlist>", 0, 0},
        {"a document that ends before its root", "<?xml version='1.0'?>", "the document ends before its root element", 0,
         0},
        {"line ends of every kind", "<playlist>\r<trackList>\r\n<track>\n</x>", "</x> does not close <track>", 4, 1},
        {"a column counts the characters of UTF-8", track + "Zo\xC3\xAB</titel>", "</titel> does not close <title>", 1,
         39},
        {"a column counts the bytes of a line that is not UTF-8", track + "Zo\xEB</titel>",
         "</titel> does not close <title>", 1, 39},
        {"a long name is shown cut", "<playlist><" + std::string(100, 'n') + " x>",
         "attribute x of <" + std::string(64, 'n') + "...> without a value", 1, 113},
    };
    for (const Case& c : cases) {
        for (const std::string& playlist : asShortAndLong(c.playlist)) {
            std::istringstream in(playlist);
            std::ostringstream page;
            std::ostringstream echo;
            try {
                playlist2html::convertStream(in, "list", page, echo);
                ADD_FAILURE() << c.what << ": no failure";
            } catch (const Failure& failure) {
                EXPECT_EQ(failure.code, FailureCode::cannotRead) << c.what;
                EXPECT_EQ(failure.error, std::error_code()) << c.what;
                EXPECT_EQ(failure.cause, c.cause) << c.what;
                EXPECT_EQ(failure.line, c.line) << c.what;
                EXPECT_EQ(failure.column, c.column) << c.what;
                EXPECT_EQ(failure.byte == 0, c.line == 0) << c.what;
            }
        }
    }
}

// Where the bytes before a failure are no longer held, its place is the
// byte alone, counted in the file.
TEST(XmlPlaylist, AFailureFarIntoTheDocumentIsPlacedByItsByte)
{
    const std::string comment = "<!--" + std::string(200'000, 'c') + "-->";
    const std::string cases[] = {
        "<playlist>" + comment + "\n</x>",
        "<playlist><trackList>" + std::string(300'000, '\n') + "<track><title>a</titl>",
        "\xEF\xBB\xBF<playlist>" + comment + "</x>",
    };
    for (const std::string& playlist : cases) {
        std::istringstream in(playlist);
        std::ostringstream page;
        std::ostringstream echo;
        try {
            playlist2html::convertStream(in, "list", page, echo);
            ADD_FAILURE() << "no failure";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.line, 0U);
            EXPECT_EQ(failure.column, 0U);
            EXPECT_EQ(failure.byte, playlist.rfind("</") + 1) << failure.cause;
        }
    }
}

// A text or attribute is told UTF-8 or not by its own bytes, before its
// references are decoded; each reference gives its own character, those to
// 128 to 159 the Windows-1252 character of that byte.
TEST(XmlPlaylist, Letters)
{
    const auto xspf = [](const std::string& title) {
        return "<playlist><trackList><track><title>" + title + "</title></track></trackList></playlist>";
    };
    expectEntries({
        {"Kodi's &#146; and the other references to 128 to 159",
         xspf("Don&#146;t &#x80; &#159; &#x81;&#141;&#x8F;&#144;&#157;"),
         "Don\xE2\x80\x99t \xE2\x82\xAC \xC5\xB8 \xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D\n"},
        {"raw UTF-8 beside references", xspf("Caf\xC3\xA9 &#233; &amp;"), "Caf\xC3\xA9 \xC3\xA9 &\n"},
        {"raw Windows-1252 beside references", xspf("Caf\xE9 &#233; &#xC3;&#xA9; &amp;"),
         "Caf\xC3\xA9 \xC3\xA9 \xC3\x83\xC2\xA9 &\n"},
        {"Windows-1252 in plain text", xspf("\xE6\xF8\xE5 \x92"), "\xC3\xA6\xC3\xB8\xC3\xA5 \xE2\x80\x99\n"},
        {"CDATA is raw bytes too, and its & stays", xspf("<![CDATA[\xE6 &amp; ]]>x"), "\xC3\xA6 &amp; x\n"},
        {"a CDATA section and the text around it are one text", xspf("\xC3<![CDATA[\xA9]]>"), "\xC3\xA9\n"},
        {"a reference is whole in its character data: CDATA, a comment or a PI cuts it",
         xspf("&#x<![CDATA[41]]>; &#6<!-- -->5; &am<?pi?>p; &<![CDATA[#65;]]> &amp;<!---->;"), "&#x41; &#65; &amp; &#65; &;\n"},
        {"attributes", "<smil><body><seq><media src='a' trackTitle='Bj\xF6rk &#246;'/>"
                       "<media src='Bj\xC3\xB6rk &#246;.wma'/></seq></body></smil>",
         "Bj\xC3\xB6rk \xC3\xB6\nBj\xC3\xB6rk \xC3\xB6\n"},
    });
}

// A text or attribute that is not UTF-8 is read in the encoding the XML
// declaration names, where the declarations are read (no code page was
// asked for) and no byte-order mark tells the encoding; UTF-8 and UTF-16
// are not looked up, and an encoding the host cannot read refuses the
// document before anything is written.
TEST(XmlPlaylist, TheEncodingTheDocumentDeclares)
{
    struct Case {
        const char* what;
        std::string playlist;
        bool declarationsRead;
        std::string echo;
        std::vector<std::string> asked;
        std::optional<FailureCode> failure = std::nullopt;
    };
    const std::string smil = "<smil><body><seq><media src='a' title='\xC0 &#xE9;'/><media src='b' title='\xCF\x80 ok'/>"
                             "</seq></body></smil>";
    const std::string pi = "\xCF\x80 \xC3\xA9\n\xCF\x80 ok\n";          // in x-shifted
    const std::string agrave = "\xC3\x80 \xC3\xA9\n\xCF\x80 ok\n";      // in Windows-1252
    const Case cases[] = {
        {"declared: texts and attributes that are not UTF-8 read in it",
         "<?xml version=\"1.0\" encoding=\"x-shifted\"?>\n" + smil, true, pi, {"x-shifted"}},
        {"and XSPF's texts", "<?xml version=\"1.0\" encoding=\"x-shifted\"?><playlist><trackList><track><title>\xE0"
                             "</title></track></trackList></playlist>", true, "\xCF\xA0\n", {"x-shifted"}},
        {"any letter case, either quote, white space around '=', any order of the pseudo-attributes",
         "<?xml version='1.0' standalone = 'yes'\tencoding = 'X-Shifted' ?>" + smil, true, pi, {"X-Shifted"}},
        {"a code page asked for wins: the declaration is not read",
         "<?xml version=\"1.0\" encoding=\"x-shifted\"?>" + smil, false, agrave, {}},
        {"UTF-8 and UTF-16 are not looked up", "<?xml version='1.0' encoding='UTF-8'?>" + smil, true, agrave, {}},
        {"nor utf-16", "<?xml version='1.0' encoding='utf-16'?>" + smil, true, agrave, {}},
        {"a byte-order mark tells the encoding", "\xEF\xBB\xBF<?xml version='1.0' encoding='x-shifted'?>" + smil, true,
         agrave, {}},
        {"only the first markup is the declaration", "<!-- c --><?xml version='1.0' encoding='x-shifted'?>" + smil,
         true, agrave, {}},
        {"white space may stand before it", "\r\n  <?xml version='1.0' encoding='x-shifted'?>" + smil, true, pi,
         {"x-shifted"}},
        {"a value without quotes names none", "<?xml version='1.0' encoding=x-shifted?>" + smil, true, agrave, {}},
        {"nor does a pseudo-attribute past one without quotes",
         "<?xml version=1.0 encoding='x-shifted'?>" + smil, true, agrave, {}},
        {"an encoding the host cannot read refuses the document",
         "<?xml version='1.0' encoding='big5'?>" + smil, true, "", {"big5"}, FailureCode::codePageNotSupported},
        {"an empty one too", "<?xml version='1.0' encoding=''?>" + smil, true, "", {""},
         FailureCode::codePageNotSupported},
        {"every XML format: an iTunes library",
         "<?xml version='1.0' encoding='x-shifted'?><plist><dict><key>Tracks</key><dict><dict><key>Track ID</key>"
         "<integer>1</integer><key>Name</key><string>\xC0</string></dict></dict><key>Playlists</key><array><dict>"
         "<key>Playlist Items</key><array><dict><key>Track ID</key><integer>1</integer></dict></array></dict></array>"
         "</dict></plist>",
         true, "\xCF\x80\n", {"x-shifted"}},
    };
    for (const Case& c : cases) {
        const standIn::Encodings encodings;
        const Outcome outcome =
            convert(c.playlist, "list", {.declaredEncodings = c.declarationsRead ? &encodings : nullptr});
        EXPECT_EQ(outcome.failure, c.failure) << c.what;
        EXPECT_EQ(outcome.echo, c.echo) << c.what;
        EXPECT_EQ(encodings.asked, c.asked) << c.what;
        if (c.failure) {
            EXPECT_EQ(outcome.body, "") << c.what << ": nothing written";
        }
    }
}

// Documents at the edges of well-formedness, and what each gives: its
// entries, and whether it reads (a break before the root is no playlist).
TEST(XmlPlaylist, WellFormednessAsXmlHasIt)
{
    struct Case {
        const char* what;
        std::string playlist;
        std::string echo;
        bool reads;
    };
    const std::string xspf = "<playlist><trackList><track><title>T</title></track>";
    const std::string xspfEnd = "</trackList></playlist>";
    const std::string seq = "<smil><body><seq>";
    const std::string seqEnd = "</seq></body></smil>";
    std::string manyAttributes;
    for (int i = 0; i < 300; ++i) {
        manyAttributes += " a" + std::to_string(i) + "='" + std::to_string(i) + "'";
    }
    const Case cases[] = {
        {"a duplicate attribute", seq + "<media src='a.mp3' src='b.mp3'/>" + seqEnd, "", false},
        {"a duplicate attribute far from the first", seq + "<media a1='x'" + manyAttributes + " src='a.mp3'/>" + seqEnd, "",
         false},
        {"many attributes, each given once", seq + "<media" + manyAttributes + " src='a.mp3'/>" + seqEnd, "a\n", true},
        {"a duplicate attribute after others, in the other quote", seq + "<media src=\"a\" x='1' src = 'b'/>" + seqEnd, "",
         false},
        {"a duplicate attribute on the root", "<playlist version='1' version='1'><trackList/></playlist>", "", false},
        {"attribute names in another case or with a prefix differ",
         seq + "<media src='a.mp3' SRC='b' p:src='c' xmlns:p='u'/>" + seqEnd, "a\n", true},
        {"a < in an attribute value", seq + "<media src='a.mp3'/><media src='a<b.mp3'/>" + seqEnd, "a\n", false},
        {"]]> in a title", xspf + "<track><title>a]]>b</title></track>" + xspfEnd, "T\n", false},
        {"]]> in a text not read", xspf + "<track><creator>a]]]>b</creator></track>" + xspfEnd, "T\n", false},
        {"]]> between elements", xspf + "]]>" + xspfEnd, "T\n", false},
        {"]] and > apart, ]]&gt; and ]]> in a value are text", xspf + "<track><title>a]] >]>]]&gt;]]</title></track>" +
             "<track><creator>]]</creator></track><track><location a=']]>'>b]]</location></track>" + xspfEnd,
         "T\na]] >]>]]>]]\nb]]\n", true},
        {"a document type without a name", "<!DOCTYPE><playlist/>", "", false},
        {"a document type with only white space", "<!DOCTYPE  ><playlist/>", "", false},
        {"a document type without white space before its name", "<!DOCTYPEplaylist><playlist/>", "", false},
        {"a document type whose name is none", "<!DOCTYPE -playlist><playlist/>", "", false},
        {"two document types", "<!DOCTYPE playlist><!DOCTYPE playlist><playlist/>", "", false},
        {"a document type with an external identifier", "<!DOCTYPE playlist SYSTEM \"x.dtd\"><playlist/>", "", true},
        {"a document type with an empty internal subset", "<!DOCTYPE playlist []><playlist/>", "", false},
        {"an internal subset right after the name", "<!DOCTYPE playlist[]><playlist/>", "", false},
        {"an internal subset after an external identifier", "<!DOCTYPE playlist SYSTEM 'x.dtd' []><playlist/>", "", false},
        {"a bracket inside the external identifier is no subset", "<!DOCTYPE playlist SYSTEM 'x[1].dtd'><playlist/>", "",
         true},
        {"a root whose name begins with a colon", "<:playlist><trackList/></:playlist>", "", false},
        {"an element whose name begins with a colon", xspf + "<:x/>" + xspfEnd, "T\n", false},
        {"a name ending in a colon", xspf + "<x:>a</x:>" + xspfEnd, "T\n", false},
        {"a name with two colons", xspf + "<a:b:c/>" + xspfEnd, "T\n", false},
        {"a local part that begins with a digit", xspf + "<a:1/>" + xspfEnd, "T\n", false},
        {"a name that begins with a digit", xspf + "<1a/>" + xspfEnd, "T\n", false},
        {"a name that begins with '-'", xspf + "<-a/>" + xspfEnd, "T\n", false},
        {"ASCII that goes on no name", xspf + "<a[b>x</a[b>" + xspfEnd, "T\n", false},
        {"ASCII that goes on no name, in a plain tag", xspf + "<track><ti~tle>x</ti~tle></track>" + xspfEnd, "T\n", false},
        {"names past ASCII", xspf + "<caf\xC3\xA9 \xC3\xA9t\xC3\xA9='1'><a\xC2\xB7-.9\xE2\x80\xBF>x</a\xC2\xB7-.9\xE2\x80\xBF>"
             "</caf\xC3\xA9><\xF0\x90\x80\x80/>" + xspfEnd, "T\n", true},
        {"a name that begins with a middle dot", xspf + "<\xC2\xB7x/>" + xspfEnd, "T\n", false},
        {"a name with a character that is none", xspf + "<a\xEF\xBF\xBE/>" + xspfEnd, "T\n", false},
        {"a name with bytes that are no UTF-8", xspf + "<a\xC3/>" + xspfEnd, "T\n", false},
        {"a name with an overlong letter", xspf + "<a\xE0\x83\x80/>" + xspfEnd, "T\n", false},
        {"an attribute name that begins with a digit", seq + "<media 1src='a.mp3'/>" + seqEnd, "", false},
        {"an attribute name that begins with a colon", seq + "<media :src='a.mp3'/>" + seqEnd, "", false},
        {"a processing instruction without a target", "<? pi?><playlist/>", "", false},
        {"a processing instruction whose target is no name", xspf + "<?1pi?>" + xspfEnd, "T\n", false},
        {"a target followed by neither white space nor its end", xspf + "<?pi\"x\"?>" + xspfEnd, "T\n", false},
        {"processing instructions as they may be", "<?pi?><?pi-x data?>" + xspf + "<?x\t?>" + xspfEnd, "T\n", true},
        {"comments, processing instructions and white space after the root",
         xspf + xspfEnd + "\r\n<!-- c -->\t<?pi x?> \n", "T\n", true},
        {"CDATA after the root", xspf + xspfEnd + "<![CDATA[x]]>", "T\n", false},
        {"a document type after the root", xspf + xspfEnd + "<!DOCTYPE playlist>", "T\n", false},
        {"Ctrl-Z after the root", xspf + xspfEnd + "\r\n\x1A", "T\n", true},
        {"Ctrl-Z after the root, then anything", xspf + xspfEnd + "\x1A<x> &#;", "T\n", true},
        {"Ctrl-Z inside the root", xspf + "\x1A" + xspfEnd, "T\n", false},
        {"Ctrl-Z in a title", xspf + "<track><title>a\x1A" "b</title></track>" + xspfEnd, "T\n", false},
    };
    for (const Case& c : cases) {
        for (const std::string& playlist : asShortAndLong(c.playlist)) {
            const Outcome outcome = convert(playlist);
            EXPECT_EQ(outcome.failure, c.reads ? std::nullopt : std::optional(FailureCode::cannotRead)) << c.what;
            EXPECT_EQ(outcome.echo, c.echo) << c.what;
        }
    }
}

// Attributes of every shape, each read where the usual ones are read at
// once and the others by the general scan: their values as written, the
// other quote and '>' among them, and a name given twice found among many.
TEST(XmlPlaylist, AttributesOfEveryShape)
{
    std::string many;  // distinct names of letters, more than a tag's bits for names
    for (char first = 'a'; first <= 'z'; ++first) {
        for (const char second : {'x', 'y', 'z', 'w', 'v', 'u', 't', 's', 'r', 'q'}) {
            many += std::string(" ") + first + second + "='" + first + "'";
        }
    }
    const std::string seq = "<smil><body><seq>";
    const std::string seqEnd = "</seq></body></smil>";
    struct Case {
        const char* what;
        std::string playlist;
        std::string echo;
        bool reads = true;
    };
    const Case cases[] = {
        {"the other quote and '>' in a value",
         seq + "<media src=\"Don't.mp3\"/><media src='a' title='Say \"Hi\" &gt; bye'/><media src='b' title=\"a > b\"/>" + seqEnd,
         "Don't\nSay \"Hi\" > bye\na > b\n"},
        {"blanks around '=', and names of digits, colons and letters past ASCII",
         seq + "<media src = 'a.mp3' title =\t\"T\" x1='1' data-x='2' p:title='3' xmlns:p='u' t\xC3\xAFtle='4'/>" + seqEnd, "T\n"},
        {"an empty value, and a value of references", seq + "<media src='' title='x'/><media src='&#x41;&amp;' title=''/>" + seqEnd,
         "A&\n"},
        {"hundreds of attributes", seq + "<media" + many + " src='a.mp3' title='Many'/>" + seqEnd, "Many\n"},
        {"a name given twice among hundreds", seq + "<media" + many + " src='a.mp3' mq='again'/>" + seqEnd, "", false},
        {"a '<' in a value after the other quote", seq + "<media src='a\"<b'/>" + seqEnd, "", false},
    };
    for (const Case& c : cases) {
        for (const std::string& playlist : asShortAndLong(c.playlist)) {
            const Outcome outcome = convert(playlist);
            EXPECT_EQ(outcome.failure, c.reads ? std::nullopt : std::optional(FailureCode::cannotRead)) << c.what;
            EXPECT_EQ(outcome.echo, c.echo) << c.what;
        }
    }
}

// `head`, which begins with the root's start tag, and `tail`, with blanks
// after that tag so that `tail` begins `at` bytes into the document.
std::string withTailAt(const std::string& head, const std::string& tail, std::size_t at)
{
    const std::size_t rootEnd = head.find('>') + 1;
    return head.substr(0, rootEnd) + std::string(at - head.size(), ' ') + head.substr(rootEnd) + tail;
}

// Every form of reference, and what it stands for, in one text.
struct ReferenceForm {
    std::string written;
    std::string means;
};

const std::string replacement = "\xEF\xBF\xBD";

const ReferenceForm referenceForms[] = {
    {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}, {"&apos;", "'"}, {"&quot;", "\""},
    {"&#65;", "A"}, {"&#x41;", "A"}, {"&#xe9;", "\xC3\xA9"}, {"&#x1F3B9;", "\xF0\x9F\x8E\xB9"},
    {"&#1114111;", "\xF4\x8F\xBF\xBF"},
    {"&#x00000000041;", "A"}, {"&#00000000000000065;", "A"}, {"&#x0000000000000000000000000000E9;", "\xC3\xA9"},
    {"&#x100000041;", replacement}, {"&#4294967361;", replacement}, {"&#x110000;", replacement},
    {"&#x0000000110000;", replacement}, {"&#0;", replacement}, {"&#xFFFE;", replacement},
    {"&#XE9;", "&#XE9;"}, {"&#x;", "&#x;"}, {"&#;", "&#;"}, {"&#12", "&#12"}, {"&#x1g;", "&#x1g;"},
    {"&nbsp;", "&nbsp;"}, {"&am p;", "&am p;"}, {"&lt", "&lt"}, {"&", "&"}, {"&#x41;", "A"},
};

// A reference reads by its value however long it is and wherever a read of
// the document ends: the references are placed so that the end of the first
// block falls before, in and after each of them, whatever the placement of
// the reader's buffer; in a text and in an attribute value. The text begins
// with more bytes than the reader wants held before it reads on, so that a
// read ends inside the text, not before it.
TEST(XmlPlaylist, EveryReferenceAtEveryOffsetOfAReadBoundary)
{
    constexpr std::size_t block = 64 * 1024;
    const std::string plain(300, 'p');
    std::string written;
    std::string means;
    for (const ReferenceForm& form : referenceForms) {
        written += form.written;
        means += form.means;
    }
    const std::string xspf = "<playlist><trackList><track><title>" + plain;
    const std::string wpl = "<smil><body><seq><media src='a' trackTitle='" + plain;
    for (const std::string& start : {xspf, wpl}) {
        const std::string end = start == xspf ? "</title></track></trackList></playlist>" : "'/></seq></body></smil>";
        // The first read ends 1 to readAlignment bytes past the block.
        for (std::size_t at = block - written.size(); at <= block + 64; ++at) {
            const Outcome outcome = convert(withTailAt(start, written + end, at));
            ASSERT_EQ(outcome.failure, std::nullopt) << at;
            ASSERT_EQ(outcome.echo, plain + means + "\n") << start << at;
        }
    }
    // Leading zeros longer than a block.
    const Outcome outcome = convert(xspf + "&#x" + std::string(3 * block, '0') + "41;&#" + std::string(block, '0') +
                                    "66;</title></track></trackList></playlist>");
    EXPECT_EQ(outcome.failure, std::nullopt);
    EXPECT_EQ(outcome.echo, plain + "AB\n");
}

// "]]>" cut by the end of a block, in a text read and in one skipped, is
// found as in one piece (after more bytes than the reader wants held, as
// above).
TEST(XmlPlaylist, CdataEndAcrossAReadBoundary)
{
    constexpr std::size_t block = 64 * 1024;
    const std::string plain(300, 'p');
    for (const std::string& element : {std::string("title"), std::string("creator")}) {
        const std::string start = "<playlist><trackList><track><" + element + ">" + plain;
        for (std::size_t at = block - 3; at <= block + 64; ++at) {
            const Outcome broken = convert(withTailAt(start, "]]></" + element + "></track></trackList></playlist>", at));
            ASSERT_EQ(broken.failure, FailureCode::cannotRead) << element << at;
        }
    }
}

// The reader holds the document in blocks: a reference, a tag, a comment or
// a CDATA section cut by a block's end, at every offset, and texts and tags
// longer than a block, must read as in one piece.
TEST(XmlPlaylist, TokensAcrossTheReadBoundary)
{
    constexpr std::size_t block = 64 * 1024;
    const std::string track = "<track><title>A &amp; &#xE9; <![CDATA[<c>]]><!-- x --></title>"
                              "<location attribute='&lt;v&gt;'>b</location></track>"
                              "<track><title>\xC3\xA9 \xE2\x80\x93 &#233;</title></track>"
                              "<track><title>\xE9 \x96 &#233;</title></track>";
    const std::string echoed = "A & \xC3\xA9 <c>\n\xC3\xA9 \xE2\x80\x93 \xC3\xA9\n\xC3\xA9 \xE2\x80\x93 \xC3\xA9\n";
    const std::string start = "<playlist><trackList>";
    for (std::size_t shift = 0; shift < track.size() + 2; ++shift) {
        const std::string padding(block - start.size() - shift, ' ');
        const Outcome outcome = convert(start + padding + track + track + "</trackList></playlist>");
        ASSERT_EQ(outcome.failure, std::nullopt) << shift;
        ASSERT_EQ(outcome.echo, echoed + echoed) << shift;
    }
    // A text long enough to be read where it stands, ended by a comment
    // whose "<!" may be cut by the end of the block.
    const std::string plain(300, 'p');
    for (std::size_t shift = 0; shift < 8; ++shift) {
        const std::string padding(block - start.size() - std::string_view("<track><title>").size() - plain.size() - shift, ' ');
        const Outcome outcome = convert(start + padding + "<track><title>" + plain + "<!-- c -->q</title></track>" + track +
                                        "</trackList></playlist>");
        ASSERT_EQ(outcome.failure, std::nullopt) << shift;
        ASSERT_EQ(outcome.echo, plain + "q\n" + echoed) << shift;
    }
    const std::string longText(3 * block, 'x');
    const std::string longValue(3 * block, 'v');
    const Outcome outcome = convert("<smil><body><seq><media trackTitle='" + longText + "' src='" + longValue +
                                    "'/><media src='a.wma'/></seq></body></smil>");
    EXPECT_EQ(outcome.failure, std::nullopt);
    EXPECT_EQ(outcome.echo, longText + "\na\n");
    // A tag of many attributes over several blocks is read on from where
    // each block ended: its values where they stand, and one given twice.
    std::string attributes;
    for (int i = 0; i < 20000; ++i) {
        attributes += " a" + std::to_string(i) + "='&#x" + std::to_string(i % 10) + "1;'";
    }
    const std::string media = "<smil><body><seq><media trackTitle='T &amp; &#xE9;'" + attributes;
    const Outcome many = convert(media + " src='b.mp3'/></seq></body></smil>");
    EXPECT_EQ(many.failure, std::nullopt);
    EXPECT_EQ(many.echo, "T & \xC3\xA9\n");
    EXPECT_EQ(convert(media + " a7='x' src='b.mp3'/></seq></body></smil>").failure, FailureCode::cannotRead);
}

}  // namespace
