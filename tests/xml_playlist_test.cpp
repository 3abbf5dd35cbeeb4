#include "convert_playlist.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

namespace {

using playlist2html::FailureCode;

struct Outcome {
    std::string body;  // the page between its head and its tail, or all after the head
    std::string echo;
    std::optional<FailureCode> failure;
};

const std::string head = "<HTML><TITLE> list</TITLE><BODY>";
const std::string tail = "</BODY></HTML>";

Outcome convert(const std::string& playlistBytes)
{
    std::istringstream playlist(playlistBytes);
    std::ostringstream page;
    std::ostringstream echo;
    Outcome outcome;
    try {
        playlist2html::convertStream(playlist, "list", page, echo);
    } catch (FailureCode code) {
        outcome.failure = code;
    }
    std::string shown = page.str();
    if (shown.starts_with(head)) {
        shown.erase(0, head.size());
    }
    if (shown.ends_with(tail)) {
        shown.erase(shown.size() - tail.size());
    }
    outcome.body = shown;
    outcome.echo = echo.str();
    return outcome;
}

struct EntriesCase {
    const char* what;
    std::string playlist;
    std::string echo;  // one entry a line
};

// A document as it stands, and followed by white space, which may stand
// after the root: with plenty of bytes after each tag the reader takes its
// quick path for the usual tags, and near the end the general one.
std::vector<std::string> asShortAndLong(const std::string& document)
{
    return {document, document + std::string(300, ' ')};
}

void expectEntries(const std::vector<EntriesCase>& cases)
{
    for (const EntriesCase& c : cases) {
        for (const std::string& playlist : asShortAndLong(c.playlist)) {
            const Outcome outcome = convert(playlist);
            EXPECT_EQ(outcome.failure, std::nullopt) << c.what;
            EXPECT_EQ(outcome.echo, c.echo) << c.what;
        }
    }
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
        {"as Zune writes it",
         "<?zpl version=\"2.0\"?>\n<smil><head><guid>{x}</guid></head><body><seq>"
         "<media src='C:\\Users\\me\\Music\\Band\\03 Track.mp3' serviceId='{y}' trackTitle='  ' albumArtist='Band'></media>"
         "<media trackTitle='Live &lt;3' src='http://x/y'/></seq></body></smil>",
         "03 Track\nLive <3\n"},
        {"media outside seq gives nothing", "<smil><body><media src='a.mp3'/></body></smil>", ""},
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
    };
    for (const std::string& given : documents) {
        for (const std::string& document : asShortAndLong(given)) {
            std::istringstream playlist(document);
            std::ostringstream page;
            std::ostringstream echo;
            try {
                playlist2html::convertStream(playlist, "list", page, echo);
                ADD_FAILURE() << "no failure: " << document;
            } catch (FailureCode code) {
                EXPECT_EQ(code, FailureCode::cannotRead) << document;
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
        {"attributes", "<smil><body><seq><media src='a' trackTitle='Bj\xF6rk &#246;'/>"
                       "<media src='Bj\xC3\xB6rk &#246;.wma'/></seq></body></smil>",
         "Bj\xC3\xB6rk \xC3\xB6\nBj\xC3\xB6rk \xC3\xB6\n"},
    });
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
}

}  // namespace
