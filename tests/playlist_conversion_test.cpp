#include "io/byte_sources.h"
#include "io/read_ahead_source.h"
#include "page/html_text.h"
#include "playlist_conversion.h"
#include "readers/line_reader.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

using playlist2html::convertStream;
using playlist2html::Failure;
using playlist2html::FailureCode;

const std::string head = "<HTML><TITLE> list.m3u</TITLE><BODY>";
const std::string tail = "</BODY></HTML>";

// Takes bytes up to a limit, then refuses them; optionally fails to flush.
class LimitedSink : public std::streambuf {
public:
    explicit LimitedSink(std::size_t limit = std::string::npos, bool flushFails = false)
        : limit_(limit), flushFails_(flushFails)
    {
    }
    const std::string& bytes() const { return bytes_; }

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()) || bytes_.size() >= limit_) {
            return traits_type::eof();
        }
        bytes_.push_back(traits_type::to_char_type(c));
        return c;
    }
    int sync() override { return flushFails_ ? -1 : 0; }

private:
    std::string bytes_;
    std::size_t limit_;
    bool flushFails_;
};

// Serves its bytes, then fails the way a disk read error does.
class FailingSource : public std::streambuf {
public:
    explicit FailingSource(std::string bytes) : bytes_(std::move(bytes))
    {
        setg(bytes_.data(), bytes_.data(), bytes_.data() + bytes_.size());
    }

protected:
    int_type underflow() override { throw std::runtime_error("read error"); }

private:
    std::string bytes_;
};

// Hands out at most `most` bytes a read, as a FIFO or a terminal hands out
// what has come so far.
class TrickleSource : public std::streambuf {
public:
    TrickleSource(std::string bytes, std::size_t most) : bytes_(std::move(bytes)), most_(most) {}

protected:
    std::streamsize xsgetn(char* into, std::streamsize count) override
    {
        const std::size_t given = std::min({static_cast<std::size_t>(count), most_, bytes_.size() - at_});
        bytes_.copy(into, given, at_);
        at_ += given;
        return static_cast<std::streamsize>(given);
    }

private:
    std::string bytes_;
    std::size_t most_;
    std::size_t at_ = 0;
};

struct Outcome {
    std::string page;
    std::string echo;
    std::optional<FailureCode> failure;
    std::error_code error;  // the failure's
};

Outcome convert(std::istream& playlist, LimitedSink& page, LimitedSink& echo,
                const std::string& title = "list.m3u")
{
    std::ostream pageStream(&page);
    std::ostream echoStream(&echo);
    Outcome outcome;
    try {
        convertStream(playlist, title, pageStream, echoStream);
    } catch (const Failure& failure) {
        outcome.failure = failure.code;
        outcome.error = failure.error;
    }
    outcome.page = page.bytes();
    outcome.echo = echo.bytes();
    return outcome;
}

Outcome convert(const std::string& playlistBytes, const std::string& title = "list.m3u",
                const playlist2html::LegacyDecoder& legacy = playlist2html::windows1252Decoder())
{
    std::istringstream playlist(playlistBytes);
    LimitedSink page;
    LimitedSink echo;
    std::ostream pageStream(&page);
    std::ostream echoStream(&echo);
    Outcome outcome;
    try {
        convertStream(playlist, title, pageStream, echoStream, {.legacy = &legacy});
    } catch (const Failure& failure) {
        outcome.failure = failure.code;
        outcome.error = failure.error;
    }
    outcome.page = page.bytes();
    outcome.echo = echo.bytes();
    return outcome;
}

struct PageCase {
    const char* what;
    std::string playlist;
    std::string body;  // the page between head and tail
    std::string echo;
};

void expectPagesAndEchoes(const std::vector<PageCase>& cases)
{
    for (const PageCase& c : cases) {
        const Outcome outcome = convert(c.playlist);
        EXPECT_EQ(outcome.failure, std::nullopt) << c.what;
        EXPECT_EQ(outcome.page, head + c.body + tail) << c.what;
        EXPECT_EQ(outcome.echo, c.echo) << c.what;
    }
}

TEST(ConvertStream, PagesAndEchoes)
{
    expectPagesAndEchoes({
        {"empty playlist", "", "", ""},
        {"extended playlist",
         "#EXTM3U\r\n#EXTINF:211,Artist - One\r\nMusic/One.mp3\r\n#EXTINF:-1,Two\r\nTwo.ogg\r\n",
         "Artist - One<br>Two<br>", "Artist - One\nTwo\n"},
        {"directives with commas give nothing",
         "#EXTM3U\n#PLAYLIST:Mine, all mine\n#EXTGRP:Rock, Pop\n#EXTVLCOPT:a=b,c\n", "", ""},
        {"plain playlist: tracks by their names",
         "Music/Crosby, Stills & Nash/01 Suite.mp3\nD:\\Rips\\September.flac\n\nhttp://radio.example/live\n",
         "01 Suite<br>September<br>http://radio.example/live<br>",
         "01 Suite\nSeptember\nhttp://radio.example/live\n"},
        {"Apple Music: CR line ends",
         "#EXTM3U\r#EXTINF:250,Bj\xC3\xB6rk - J\xC3\xB3ga\r/Users/me/Music/03 J\xC3\xB3ga.m4a\r"
         "/Users/me/Music/04 Untitled.m4a\r",
         "Bj&#xF6;rk - J&#xF3;ga<br>04 Untitled<br>", "Bj\xC3\xB6rk - J\xC3\xB3ga\n04 Untitled\n"},
        {"markup is escaped in the page, raw in the echo",
         "#EXTINF:1,<b>Tom & \"Jerry\"</b> 'live'\nt.mp3\n",
         "&lt;b&gt;Tom &amp; &quot;Jerry&quot;&lt;/b&gt; 'live'<br>",
         "<b>Tom & \"Jerry\"</b> 'live'\n"},
        {"existing entities are escaped again", "#EXTINF:1,&amp;\nt.mp3\n", "&amp;amp;<br>", "&amp;\n"},
        {"attributes with quoted commas",
         "#EXTINF:-1 tvg-name=\"News, 24h\" group-title=\"News\",News 24h\nhttp://news.example/24\n", "News 24h<br>",
         "News 24h\n"},
        {"byte-order mark, CR LF and Ctrl-Z",
         "\xEF\xBB\xBF#EXTINF:1,A\r\na.mp3\r\n#EXTINF:2,B\rb.mp3\x1A#EXTINF:3,C\nc.mp3\n", "A<br>B<br>", "A\nB\n"},
        {"last line without a line feed", "#EXTINF:1,Last\nlast.mp3", "Last<br>", "Last\n"},
        {"file URIs name their files",
         "#EXTM3U\nfile:///D:/Music/01%20Invisible%20(RED).mp3\n#EXTINF:5,Titled\nfile:///D:/x.mp3\n",
         "01 Invisible (RED)<br>Titled<br>", "01 Invisible (RED)\nTitled\n"},
    });
}

// A title names the track that follows it, and nothing else.
TEST(ConvertStream, TitlesWaitForTheirTrack)
{
    expectPagesAndEchoes({
        {"a doubled information line lists the track once", "#EXTINF:1,A\n#EXTINF:2,B\nb.mp3\n", "B<br>", "B\n"},
        {"a last information line with no track gives nothing", "#EXTINF:1,A\na.mp3\n#EXTINF:2,B\n", "A<br>",
         "A\n"},
        {"other directives and blank lines between change nothing",
         "#EXTINF:1,A\n#EXTGRP:Rock, Pop\n\n  \n#EXTVLCOPT:x=y\na.mp3\n", "A<br>", "A\n"},
        {"an information line without a title drops the waiting one", "#EXTINF:4,Four\n#EXTINF:5\nfive.mp3\n",
         "five<br>", "five\n"},
        {"a track without an information line of its own", "#EXTINF:1,One\none.mp3\ntwo & more.mp3\n",
         "One<br>two &amp; more<br>", "One\ntwo & more\n"},
        {"an empty title is no title", "#EXTINF:-1,\nhttp://radio.example/a\n#EXTINF:5,   \nb.mp3\n",
         "http://radio.example/a<br>b<br>", "http://radio.example/a\nb\n"},
        {"balanced quotes hide every comma: no title",
         "#EXTINF:-1 tvg-name=\"Radio, Live\" group-title=\"Radio\"\nhttp://radio.example/live\n",
         "http://radio.example/live<br>", "http://radio.example/live\n"},
        {"a VirtualDJ line names the next track as an information line would; the later counts",
         "#EXTVDJ:<artist>311</artist><title>All Mixed Up</title>\r\nC:\\311\\a.mp3\r\n"
         "#EXTINF:1,Information\r\n#EXTVDJ:<artist>311</artist><title>Down</title>\r\nC:\\311\\b.mp3\r\n"
         "#EXTVDJ:<title>Later</title>\r\n#EXTINF:2,Information after\r\nc.mp3\r\n"
         "#EXTVDJ:<title>Dropped</title>\r\n#EXTINF:3\r\nd.mp3\r\n",
         "311 - All Mixed Up<br>311 - Down<br>Information after<br>d<br>",
         "311 - All Mixed Up\n311 - Down\nInformation after\nd\n"},
        {"a VirtualDJ line without a title leaves the track what it had",
         "#EXTINF:1,Kept\n#EXTVDJ:<artist>A</artist>\na.mp3\n#EXTVDJ:<title></title>\nb.mp3\n",
         "Kept<br>b<br>", "Kept\nb\n"},
        {"indented lines are what their first other byte says",
         "#EXTM3U\n\t\t#EXTINF:-1,O G Money - Girl Gotta girlfriend Feat. O G Money, Snoop Dogg\n"
         "\t\thttp://iptv.example/1.m3u8\n  # a comment, indented\n\t  two.mp3  \n",
         "O G Money - Girl Gotta girlfriend Feat. O G Money, Snoop Dogg<br>two<br>",
         "O G Money - Girl Gotta girlfriend Feat. O G Money, Snoop Dogg\ntwo\n"},
    });
}

TEST(ConvertStream, PlsPlaylists)
{
    expectPagesAndEchoes({
        {"a radio station's playlist",
         "[playlist]\r\nNumberOfEntries=2\r\nFile1=http://radio.example/a\r\nTitle1=Radio A\r\nLength1=-1\r\n"
         "File2=http://radio.example/b\r\nVersion=2\r\n",
         "Radio A<br>http://radio.example/b<br>", "Radio A\nhttp://radio.example/b\n"},
        {"out of order, in the order of the numbers",
         "[playlist]\nFile10=ten.mp3\nFile2=two.mp3\nTitle10=Ten\nFile1=C:\\Music\\one.flac\n",
         "one<br>two<br>Ten<br>", "one\ntwo\nTen\n"},
        {"keys in any letter case, blanks before and after the key",
         "  [PlayList]  \n  FILE1 = a.mp3\n\ttitle1\t=  Spaced A \n", "Spaced A<br>", "Spaced A\n"},
        {"a blank title is no title", "[playlist]\nFile1=a.mp3\nTitle1=  \n", "a<br>", "a\n"},
        {"a title without a file, and a blank file, give nothing",
         "[playlist]\nTitle1=Lonely\nFile2=  \nTitle2=Blank\nFile3=c.mp3\n", "c<br>", "c\n"},
        {"File01 is File1", "[playlist]\nFile01=a.mp3\nTitle1=A\nFile002=b.mp3\n", "A<br>b<br>", "A\nb\n"},
        {"a key given twice: the last counts", "[playlist]\nFile1=old.mp3\nFile1=new.mp3\nTitle1=X\nTitle1=Y\n",
         "Y<br>", "Y\n"},
        {"the last file counts even when blank, the last title even when blank",
         "[playlist]\nFile1=a.mp3\nFile1=  \nFile2=\nFile2=b.mp3\nTitle3=T\nFile3=c.mp3\nTitle3= \n",
         "b<br>c<br>", "b\nc\n"},
        {"a key given again after other numbers: the last counts, the title even when blank",
         "[playlist]\nFile1=a.mp3\nTitle1=A\nFile2=b.mp3\nTitle2=B\nTitle1= \nFile2=\nFile3=c.mp3\nTitle3=C\n"
         "File3=d.mp3\nTitle1=One\nFile1=e.mp3\nFile4=f.mp3\nTitle4=F\nFile5=g.mp3\nTitle4=\n",
         "One<br>C<br>f<br>g<br>", "One\nC\nf\ng\n"},
        {"numbers past 64 bits, zero, and the same number written three ways, out of order",
         "[playlist]\nFile123456789012345678901234=big.mp3\nFile99=small.mp3\nFile00=zero.mp3\nTitle0=Zero\n"
         "File000099=again.mp3\nFile12345678901234567890123=less.mp3\n",
         "Zero<br>again<br>less<br>big<br>", "Zero\nagain\nless\nbig\n"},
        {"the value is all after the first =", "[playlist]\nFile1=http://x/?a=b\nTitle1=a = b\n", "a = b<br>",
         "a = b\n"},
        {"not keys: a blank inside, no number, no =",
         "[playlist]\nFile 1=a.mp3\nFile=b.mp3\nFile3 c.mp3\nFileX=d.mp3\nFile4=file:///m/d%20e.ogg\n", "d e<br>",
         "d e\n"},
        {"blank lines and a byte-order mark before the header", "\xEF\xBB\xBF\r\n\r\n[playlist]\r\nFile1=a.mp3\r\n",
         "a<br>", "a\n"},
        {"[playlist] not first: an M3U", "#EXTM3U\n[playlist]\nFile1=a.mp3\n", "[playlist]<br>File1=a<br>",
         "[playlist]\nFile1=a\n"},
    });
}

// The text begins after a UTF-8 byte-order mark, in every format; any
// other mark, or part of one, is text.
TEST(ConvertStream, ByteOrderMarks)
{
    const std::string bom = "\xEF\xBB\xBF";
    expectPagesAndEchoes({
        {"before a track", bom + "a\n", "a<br>", "a\n"},
        {"alone", bom, "", ""},
        {"before CR line ends", bom + "#EXTM3U\r#EXTINF:1,A\rA.mp3\r", "A<br>", "A\n"},
        {"before the header of a numbered list", bom + "MPCPLAYLIST\n1,filename,a.mkv\n", "a<br>", "a\n"},
        {"before an XML playlist", bom + "<playlist><trackList><track><title>T</title></track></trackList></playlist>",
         "T<br>", "T\n"},
        {"a second one is text", bom + bom + "a", "&#xFEFF;a<br>", bom + "a\n"},
        {"one after the start is text", "a\n" + bom + "b", "a<br>&#xFEFF;b<br>", "a\n" + bom + "b\n"},
        {"part of one is text, read in the legacy code page", "\xEF\xBB" "a", "&#xEF;&#xBB;a<br>",
         "\xC3\xAF\xC2\xBB" "a\n"},
    });
}

// The page is ASCII: every character outside it a reference. An entry that
// is not UTF-8 is read, as a whole, in the legacy code page (Windows-1252
// here), and the echo gets its characters in UTF-8. Blanks around an entry
// do not count.
TEST(ConvertStream, Letters)
{
    expectPagesAndEchoes({
        {"Polish in UTF-8", "[playlist]\nFile1=a\nTitle1=Myslovitz - Sprzedawcy Marze\xC5\x84\n",
         "Myslovitz - Sprzedawcy Marze&#x144;<br>", "Myslovitz - Sprzedawcy Marze\xC5\x84\n"},
        {"Latin-1 in Windows-1252", "#EXTINF:1,Bl\xE5" "b\xE6rgr\xF8" "d\na.mp3\n", "Bl&#xE5;b&#xE6;rgr&#xF8;d<br>",
         "Bl\xC3\xA5" "b\xC3\xA6rgr\xC3\xB8" "d\n"},
        {"Windows-1252's own letters, and its five unassigned bytes as their code points",
         "#EXTINF:1,\x80\x92\x9F \x81\x8D\x8F\x90\x9D\na.mp3\n", "&#x20AC;&#x2019;&#x178; &#x81;&#x8D;&#x8F;&#x90;&#x9D;<br>",
         "\xE2\x82\xAC\xE2\x80\x99\xC5\xB8 \xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D\n"},
        {"UTF-8 beside an entry that is not", "\xC3\xA9.mp3\n\xE9.mp3\n", "&#xE9;<br>&#xE9;<br>",
         "\xC3\xA9\n\xC3\xA9\n"},
        {"one byte that is not UTF-8 has the whole entry read in the legacy code page", "\xC3\xA9 \xE9.mp3\n",
         "&#xC3;&#xA9; &#xE9;<br>", "\xC3\x83\xC2\xA9 \xC3\xA9\n"},
        {"markup and references", "#EXTINF:1,Caf\xC3\xA9 & <\xF0\x9F\x8E\xB9>\na.mp3\n",
         "Caf&#xE9; &amp; &lt;&#x1F3B9;&gt;<br>", "Caf\xC3\xA9 & <\xF0\x9F\x8E\xB9>\n"},
        {"control characters: C0 raw, C1 a reference", "#EXTINF:1,\x1B[1m\xC2\x85\na.mp3\n", "\x1B[1m&#x85;<br>",
         "\x1B[1m\xC2\x85\n"},
        {"blanks around an entry do not count, in every format",
         "#EXTINF:-1 tvg-id=\"x\", Channel One \t\na.mp3\n\t file:///m/%20b%09.ogg \n",
         "Channel One<br>b<br>", "Channel One\nb\n"},
        {"blanks inside stay", "#EXTINF:1,\tA \t B\xC3\xA9 \na.mp3\n", "A \t B&#xE9;<br>", "A \t B\xC3\xA9\n"},
    });
}

// Reads each byte outside ASCII as the letter U+0400 above it.
class ShiftedDecoder final : public playlist2html::LegacyDecoder {
public:
    using LegacyDecoder::appendDecoded;
    std::size_t appendDecoded(std::string& out, std::string_view bytes, playlist2html::PieceOfText) const override
    {
        for (const char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            playlist2html::appendUtf8(out, byte < 0x80 ? byte : 0x400 + byte);
        }
        return bytes.size();
    }
};

// The decoder the conversion is given reads entries, titles, XML texts and
// attributes that are not UTF-8; UTF-8 and XML references need none.
TEST(ConvertStream, TheGivenDecoderReadsWhatIsNotUtf8)
{
    const ShiftedDecoder shifted;
    const Outcome m3u = convert("#EXTINF:1,\xE9\na.mp3\n\xC3\xA9\n", "\xE9.m3u", shifted);
    EXPECT_EQ(m3u.page, "<HTML><TITLE> &#x4E9;.m3u</TITLE><BODY>&#x4E9;<br>&#xE9;<br>" + tail);
    EXPECT_EQ(m3u.echo, "\xD3\xA9\n\xC3\xA9\n");
    const Outcome xml = convert("<smil><body><seq><media src='\xE9&#233;'/><media src='a' trackTitle='\xE9&#146;'/>"
                                "</seq></body></smil>",
                                "list", shifted);
    EXPECT_EQ(xml.echo, "\xD3\xA9\xC3\xA9\n\xD3\xA9\xE2\x80\x99\n");
}

// Reads a byte outside ASCII and the byte after it as one character, as a
// code page of two-byte characters does; a lone one at the end is U+FFFD.
class PairDecoder final : public playlist2html::LegacyDecoder {
public:
    using LegacyDecoder::appendDecoded;
    std::size_t appendDecoded(std::string& out, std::string_view bytes, playlist2html::PieceOfText piece) const override
    {
        std::size_t at = 0;
        while (at < bytes.size()) {
            const auto byte = static_cast<unsigned char>(bytes[at]);
            if (byte < 0x80) {
                out += bytes[at++];
            } else if (at + 1 < bytes.size()) {
                playlist2html::appendUtf8(out, 0x4E00 + (byte - 0x80) * 256 + static_cast<unsigned char>(bytes[at + 1]));
                at += 2;
            } else if (!piece.last) {
                break;
            } else {
                playlist2html::appendUtf8(out, 0xFFFD);
                ++at;
            }
        }
        return at;
    }
};

// An entry far longer than what is decoded at once is read in pieces, each
// beginning with what the one before cut short: as the whole would read.
TEST(ConvertStream, ALongEntryIsReadInItsCodePageInPieces)
{
    const PairDecoder pairs;
    for (const std::size_t before : {0, 1}) {
        std::string title(before, 'x');
        for (int i = 0; i < 100'000; ++i) {
            title += i % 3 == 0 ? "a\x81\x82" : "\x90\xE9";
        }
        title += "\x85";
        std::string decoded;
        pairs.appendDecoded(decoded, title);
        const Outcome outcome = convert("#EXTINF:1," + title + "\na.mp3\n", "list.m3u", pairs);
        EXPECT_EQ(outcome.echo, decoded + "\n") << before;
    }
}

struct TitleCase {
    const char* what;
    std::string title;
    std::string shown;
};

TEST(ConvertStream, Titles)
{
    const TitleCase cases[] = {
        {"ASCII", "Road Trip.m3u", "Road Trip.m3u"},
        {"markup is escaped", "Rock & <Roll> \"Best\".m3u", "Rock &amp; &lt;Roll&gt; &quot;Best&quot;.m3u"},
        {"UTF-8: one reference per character", "Zo\xC3\xAB.m3u8", "Zo&#xEB;.m3u8"},
        {"Cyrillic", "\xD0\xA1\xD0\xB1.m3u", "&#x421;&#x431;.m3u"},
        {"an emoji is one reference", "\xF0\x9F\x8E\xB9.m3u", "&#x1F3B9;.m3u"},
        {"UTF-8 and markup", "\xE2\x80\x93&<.m3u", "&#x2013;&amp;&lt;.m3u"},
        // A path that is not UTF-8 is read, as a whole, in Windows-1252.
        {"not UTF-8", "Zo\xEB & co.m3u8", "Zo&#xEB; &amp; co.m3u8"},
        {"a cut-short sequence is not UTF-8", "\xC3\xAB\xC3", "&#xC3;&#xAB;&#xC3;"},
        {"an overlong form is not UTF-8", "\xC0\xAF\xC3\xAB", "&#xC0;&#xAF;&#xC3;&#xAB;"},
        {"a surrogate is not UTF-8", "\xED\xA0\x80\xC3\xAB", "&#xED;&#xA0;&#x20AC;&#xC3;&#xAB;"},
        {"past U+10FFFF is not UTF-8", "\xF4\x90\x80\x80\xC3\xAB", "&#xF4;&#x90;&#x20AC;&#x20AC;&#xC3;&#xAB;"},
        {"the largest character", "\xF4\x8F\xBF\xBF", "&#x10FFFF;"},
    };
    for (const TitleCase& c : cases) {
        const Outcome outcome = convert("", c.title);
        EXPECT_EQ(outcome.page, "<HTML><TITLE> " + c.shown + "</TITLE><BODY>" + tail) << c.what;
    }
}

TEST(ConvertStream, EntriesLargerThanTheBuffersPassWhole)
{
    const std::string title(1'000'000, '&');
    std::string escaped;
    for (std::size_t i = 0; i < title.size(); ++i) {
        escaped += "&amp;";
    }
    const Outcome outcome = convert("#EXTINF:1," + title + "\na.mp3\n#EXTINF:2,x\nb.mp3\n");
    EXPECT_EQ(outcome.page, head + escaped + "<br>x<br>" + tail);
    EXPECT_EQ(outcome.echo, title + "\nx\n");
    // ASCII pieces, then one that is not: UTF-8, or not and so all read in
    // the legacy code page.
    const std::string ascii(2 * playlist2html::longestHtmlPiece + 5, 'a');
    const std::string after[][3] = {{"\xC3\xA9", "&#xE9;", "\xC3\xA9"}, {"\xE9", "&#xE9;", "\xC3\xA9"}};
    for (const auto& [bytes, page, echo] : after) {
        const Outcome late = convert("#EXTINF:1," + ascii + bytes + "&\na.mp3\n");
        EXPECT_EQ(late.page, head + ascii + page + "&amp;<br>" + tail);
        EXPECT_EQ(late.echo, ascii + echo + "&\n");
    }
}

TEST(ConvertStream, PlsValuesAreHeldWholeUntilTheEnd)
{
    // Many blocks' worth of values, one of them larger than a block, each
    // entry's title given before its file and every tenth out of order.
    const auto titleOf = [](int number) {
        return number == 30'000 ? std::string(3'000'000, 't') : "Title " + std::to_string(number) + std::string(30, '.');
    };
    std::string pls = "[playlist]\n";
    std::set<int> numbers;
    for (int n = 1; n <= 40'000; ++n) {
        const int number = n % 10 == 0 ? 50'000 - n : n;
        numbers.insert(number);
        pls += "Title" + std::to_string(number) + "=" + titleOf(number) + "\nFile" + std::to_string(number) +
               "=C:\\Music\\" + std::to_string(number) + ".mp3\n";
    }
    std::string echo;
    for (const int number : numbers) {
        echo += titleOf(number) + "\n";
    }
    EXPECT_EQ(convert(pls).echo, echo);
}

TEST(ConvertStream, ReadFailureKeepsWhatWasConvertedAndLeavesNoTail)
{
    // Many reads succeed before one fails; the line it cut short is lost.
    const std::string path(3 * playlist2html::LineReader::chunkSize, 'p');
    FailingSource source("#EXTINF:1,One\none.mp3\n#EXTINF:2,Two\n" + path);
    std::istream playlist(&source);
    LimitedSink page;
    LimitedSink echo;
    const Outcome outcome = convert(playlist, page, echo);
    EXPECT_EQ(outcome.failure, FailureCode::cannotRead);
    EXPECT_EQ(outcome.error, std::io_errc::stream) << "a stream tells no system error";
    EXPECT_EQ(outcome.page, head + "One<br>");
    EXPECT_EQ(outcome.echo, "One\n");
}

// A read takes what the source has at hand: a playlist that comes a few
// bytes at a time converts as one read whole, in every format, wherever its
// reads end (inside a line end, a UTF-16 unit, a tag, "<!--", a reference),
// and so does one that breaks.
TEST(ConvertStream, ReadsOfAnySizeConvertAlike)
{
    // The format is told from a first block that is read whole; what is past
    // it, here past a comment this long, comes as it is read.
    const std::string pad(5000, 'x');
    std::string utf16 = "\xFF\xFE";
    for (const char c : "#" + pad + "\r\n#EXTINF:1,A\r\na.mp3\r\nb\xDB.mp3") {
        utf16 += c;
        utf16 += c == '\xDB' ? '\xD8' : '\0';  // a high surrogate, then an odd byte at the end
    }
    utf16 += '\x41';
    const std::string playlists[] = {
        "\xEF\xBB\xBF#EXTM3U\r\n#" + pad +
            "\r\n#EXTINF:1,One & <two>\r\none.mp3\r\n#EXTINF:2,B\rb.mp3\rc.mp3\n\x1A" "after.mp3\n",
        std::string(5000, ' ') + "\n#" + pad + "\n#EXTINF:1,After blanks\na.mp3",
        "[playlist]\r\n" + pad + "\r\nFile2=b.mp3\r\nTitle1=One\r\nFile1=a.mp3\r\n",
        "PERFORMER \"P\"\nFILE \"a.wav\" WAVE\nREM " + pad + "\n  TRACK 01 AUDIO\n    TITLE \"T\"\n  TRACK 02 AUDIO\n",
        "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#" + pad + "\n#EXTINF:9,\nhttp://cdn.example/1.ts\n",
        utf16,
        "<?xml version=\"1.0\"?>\n<!DOCTYPE playlist>\n<!--" + pad + "-->\n<playlist><trackList>"
            "<track><title>Caf&#xE9; &amp;<!-- a comment --> <![CDATA[<more>]]><?pi x?></title></track>"
            "<track><location>file:///m/01%20One.mp3</location></track></trackList></playlist><!-- end --><?pi?>",
        "<smil><!--" + pad + "--><body><seq><media src=\"a\\01 Song.wma\"/><media src='b' trackTitle='B &#146;'/>"
            "</seq></body></smil>",
        "<ASX version=\"3.0\"><!--" + pad + "--><Entry><Title>Show</Title><Ref href=\"http://r.example/a?x=1&y=2\"/>"
            "</entry></asx>",
        "<plist><dict><key>Tracks</key><dict><!--" + pad + "--><key>1</key><dict><key>Track ID</key>"
            "<integer>1</integer><key>Name</key><string>N</string><key>Artist</key><string>A</string></dict></dict>"
            "<key>Playlists</key><array><dict><key>Playlist Items</key><array><dict><key>Track ID</key>"
            "<integer>1</integer></dict></array></dict></array></dict></plist>",
        "<playlist><!--" + pad + "--><trackList><track><title>Done</title></track><track><title>a < b</title>",
        // Tokens longer than many reads, read on where each read ended: a
        // document type with a '>' in its quotes, a comment of dashes, CDATA
        // whose end follows a ']', a processing instruction of '?'s, and
        // long attribute values.
        "<!DOCTYPE playlist SYSTEM 'a>" + pad + "'><!-- -" + pad + "- --><?pi ?" + pad + "?\?><playlist><trackList>"
            "<track><title><![CDATA[" + pad + "]]]>x</title></track></trackList></playlist>",
        "<smil><body><seq><media src='" + pad + "&amp;.wma' trackTitle=\"T " + pad + " &#146;'\"/><media src=\"" + pad +
            "'\" title='" + pad + "\"'/></seq></body></smil>",
    };
    for (const std::string& playlistBytes : playlists) {
        const Outcome whole = convert(playlistBytes);
        for (const std::size_t most : {1, 2, 3, 5, 64, 255, 257, 4097}) {
            TrickleSource source(playlistBytes, most);
            std::istream playlist(&source);
            LimitedSink page;
            LimitedSink echo;
            const Outcome trickled = convert(playlist, page, echo);
            const std::string what = playlistBytes.substr(0, 20) + ", reads of " + std::to_string(most);
            EXPECT_EQ(trickled.failure, whole.failure) << what;
            EXPECT_EQ(trickled.page, whole.page) << what;
            EXPECT_EQ(trickled.echo, whole.echo) << what;
        }
    }
}

// Hands out its bytes, then fails with its own error, as a disk does.
class BrokenSource final : public playlist2html::ByteSource {
public:
    BrokenSource(std::string bytes, std::error_code error) : bytes_(std::move(bytes)), failure_(error) {}

    std::size_t read(char* into, std::size_t size) override
    {
        const std::size_t given = bytes_.copy(into, size, at_);
        at_ += given;
        if (given < size) {
            error_ = failure_;
        }
        return given;
    }
    std::error_code error() const override { return error_; }

private:
    std::string bytes_;
    std::size_t at_ = 0;
    std::error_code failure_;
    std::error_code error_;
};

Failure failureOf(playlist2html::ByteSource& source, playlist2html::ReadAhead readAhead)
{
    std::ostringstream page;
    std::ostringstream echo;
    try {
        playlist2html::PlaylistConversion conversion(source, {}, readAhead);
        conversion.writePage("list", page, echo);
    } catch (const Failure& failure) {
        return failure;
    }
    ADD_FAILURE() << "no failure";
    return {};
}

// A read failure carries the source's own error, wherever it comes: in the
// first block, later, or in the part of a long playlist read ahead on a
// thread of its own.
TEST(ConvertStream, ReadFailuresCarryTheSourcesError)
{
    const std::error_code error = std::make_error_code(std::errc::connection_reset);
    std::string longPlaylist;
    while (longPlaylist.size() < 3 * playlist2html::ReadAheadSource::readDirectly) {
        longPlaylist += "#EXTINF:1,A title of some length\nC:\\Music\\track.mp3\n";
    }
    const std::string playlists[] = {"", "#EXTM3U\n#EXTINF:1,One\none.mp3\n", longPlaylist,
                                     "<playlist><trackList>" + longPlaylist};
    for (const std::string& playlist : playlists) {
        for (const auto readAhead : {playlist2html::ReadAhead::no, playlist2html::ReadAhead::yes}) {
            BrokenSource source(playlist, error);
            const Failure failure = failureOf(source, readAhead);
            EXPECT_EQ(failure.code, FailureCode::cannotRead) << playlist.size();
            EXPECT_EQ(failure.error, error) << playlist.size();
            EXPECT_EQ(failure.cause, "") << playlist.size();
        }
    }
}

// What is no playlist says so, and where the file shows it: its byte counted
// in the file, after the blanks and the byte-order mark before the text, and
// its line and column counted in the text. A UTF-16 file has no byte to
// give; blanks dropped before the text leave no lines to count.
TEST(ConvertStream, ReadFailuresTellWhatAndWhereInTheFile)
{
    struct Case {
        const char* what;
        std::string playlist;
        std::string cause;
        std::uint64_t line;
        std::uint64_t column;
        std::uint64_t byte;
    };
    const std::string blanks(5000, '\n');
    const std::string nul(1, '\0');
    const auto utf16 = [](std::string_view ascii) {
        std::string text = "\xFF\xFE";
        for (const char c : ascii) {
            text += c;
            text += '\0';
        }
        return text;
    };
    const Case cases[] = {
        {"a NUL byte", "#EXTM3U\n" + nul, "no text playlist: a NUL byte", 0, 0, 9},
        {"a NUL byte after a byte-order mark and many blanks", "\xEF\xBB\xBF" + blanks + "ab" + nul,
         "no text playlist: a NUL byte", 0, 0, 5006},
        {"a NUL byte in UTF-16", utf16("a" + nul), "no text playlist: a NUL byte", 0, 0, 0},
        {"an XML document of another kind", "<rss version='2.0'><channel/></rss>", "no playlist: the root element is <rss>",
         0, 0, 0},
        {"a plist that is no library", "<plist><dict/></plist>",
         "no playlist: a <plist> that names no <key>Tracks</key> in its first 4,096 bytes", 0, 0, 0},
        {"XML after a byte-order mark", "\xEF\xBB\xBF<playlist></x>", "</x> does not close <playlist>", 1, 11, 14},
        {"XML after many blanks", blanks + "<playlist></x>", "</x> does not close <playlist>", 0, 0, 5011},
        {"XML in UTF-16", utf16("<playlist>\n</b>"), "</b> does not close <playlist>", 2, 1, 0},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.playlist);
        playlist2html::StreamSource source(in);
        const Failure failure = failureOf(source, playlist2html::ReadAhead::no);
        EXPECT_EQ(failure.code, FailureCode::cannotRead) << c.what;
        EXPECT_EQ(failure.cause, c.cause) << c.what;
        EXPECT_EQ(failure.line, c.line) << c.what;
        EXPECT_EQ(failure.column, c.column) << c.what;
        EXPECT_EQ(failure.byte, c.byte) << c.what;
    }
}

struct WriteFailureCase {
    const char* what;
    LimitedSink page;
    LimitedSink echo;
    std::string pageAfter;
    std::string echoAfter;
};

TEST(ConvertStream, WriteFailures)
{
    const std::string playlistBytes = "#EXTINF:1,One\none.mp3\n#EXTINF:2,Two\ntwo.mp3\n";
    const std::string wholePage = head + "One<br>Two<br>" + tail;
    WriteFailureCase cases[] = {
        {"page refuses bytes", LimitedSink(10), LimitedSink(), wholePage.substr(0, 10), "One\nTwo\n"},
        // The page is finished even when the echo cannot be written.
        {"echo refuses bytes", LimitedSink(), LimitedSink(0), wholePage, ""},
        {"echo fails to flush", LimitedSink(), LimitedSink(std::string::npos, true), wholePage,
         "One\nTwo\n"},
    };
    for (WriteFailureCase& c : cases) {
        std::istringstream playlist(playlistBytes);
        const Outcome outcome = convert(playlist, c.page, c.echo);
        EXPECT_EQ(outcome.failure, FailureCode::cannotWrite) << c.what;
        EXPECT_EQ(outcome.error, std::io_errc::stream) << c.what;
        EXPECT_EQ(outcome.page, c.pageAfter) << c.what;
        EXPECT_EQ(outcome.echo, c.echoAfter) << c.what;
    }
}

// Outputs of many full buffers, which go to a writer thread: a write that
// fails there fails the conversion as one in the converter's own thread,
// and every byte before it arrives in order.
TEST(ConvertStream, WriteFailuresOfALongConversion)
{
    std::string playlistBytes;
    std::string wholeEcho;
    std::string body;
    for (int i = 0; i < 200'000; ++i) {
        const std::string title = "Track & " + std::to_string(i);
        playlistBytes += "#EXTINF:1," + title + "\nt.mp3\n";
        wholeEcho += title + "\n";
        body += "Track &amp; " + std::to_string(i) + "<br>";
    }
    const std::string wholePage = head + body + tail;
    const std::size_t pageLimit = 3'000'000;
    WriteFailureCase cases[] = {
        {"page refuses bytes", LimitedSink(pageLimit), LimitedSink(), wholePage.substr(0, pageLimit), wholeEcho},
        {"echo refuses bytes", LimitedSink(), LimitedSink(1'500'000), wholePage, wholeEcho.substr(0, 1'500'000)},
        {"echo fails to flush", LimitedSink(), LimitedSink(std::string::npos, true), wholePage, wholeEcho},
    };
    for (WriteFailureCase& c : cases) {
        std::istringstream playlist(playlistBytes);
        const Outcome outcome = convert(playlist, c.page, c.echo);
        EXPECT_EQ(outcome.failure, FailureCode::cannotWrite) << c.what;
        EXPECT_EQ(outcome.error, std::io_errc::stream) << c.what << ": kept on the writer thread";
        EXPECT_EQ(outcome.page, c.pageAfter) << c.what;
        // The conversion stops once the page's failure is known, a few
        // buffers on.
        EXPECT_EQ(c.echoAfter.substr(0, outcome.echo.size()), outcome.echo) << c.what;
        EXPECT_GE(outcome.echo.size(), std::min(c.echoAfter.size(), std::size_t{1'000'000})) << c.what;
    }
}

}  // namespace
