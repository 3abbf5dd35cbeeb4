#include "convert_playlist.h"
#include "line_reader.h"

#include <gtest/gtest.h>

#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>

namespace {

using playlist2html::convertStream;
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

struct Outcome {
    std::string page;
    std::string echo;
    std::optional<FailureCode> failure;
};

Outcome convert(std::istream& playlist, LimitedSink& page, LimitedSink& echo,
                const std::string& title = "list.m3u")
{
    std::ostream pageStream(&page);
    std::ostream echoStream(&echo);
    Outcome outcome;
    try {
        convertStream(playlist, title, pageStream, echoStream);
    } catch (FailureCode code) {
        outcome.failure = code;
    }
    outcome.page = page.bytes();
    outcome.echo = echo.bytes();
    return outcome;
}

Outcome convert(const std::string& playlistBytes, const std::string& title = "list.m3u")
{
    std::istringstream playlist(playlistBytes);
    LimitedSink page;
    LimitedSink echo;
    return convert(playlist, page, echo, title);
}

struct PageCase {
    const char* what;
    std::string playlist;
    std::string body;  // the page between head and tail
    std::string echo;
};

TEST(ConvertStream, PagesAndEchoes)
{
    const PageCase cases[] = {
        {"empty playlist", "", "", ""},
        {"extended playlist",
         "#EXTM3U\r\n#EXTINF:211,Artist - One\r\nMusic/One.mp3\r\n#EXTINF:-1,Two\r\nTwo.ogg\r\n",
         "Artist - One<br>Two<br>", "Artist - One\nTwo\n"},
        {"no comma-bearing line but track paths",
         "#EXTM3U\n#EXTGRP:Rock, Pop\nMusic/Crosby, Stills & Nash/01.mp3\n", "", ""},
        {"empty title", "#EXTINF:1,\n", "<br>", "\n"},
        {"markup is escaped in the page, raw in the echo",
         "#EXTINF:1,<b>Tom & \"Jerry\"</b> 'live'\n",
         "&lt;b&gt;Tom &amp; &quot;Jerry&quot;&lt;/b&gt; 'live'<br>",
         "<b>Tom & \"Jerry\"</b> 'live'\n"},
        {"existing entities are escaped again", "#EXTINF:1,&amp;\n", "&amp;amp;<br>", "&amp;\n"},
        {"attributes with quoted commas",
         "#EXTINF:-1 tvg-name=\"News, 24h\" group-title=\"News\",News 24h\n", "News 24h<br>",
         "News 24h\n"},
        {"byte-order mark, CR LF and Ctrl-Z",
         "\xEF\xBB\xBF#EXTINF:1,A\r\n#EXTINF:2,B\r\x1A#EXTINF:3,C\n", "A<br>B<br>", "A\nB\n"},
        {"last line without a line feed", "#EXTINF:1,Last", "Last<br>", "Last\n"},
    };
    for (const PageCase& c : cases) {
        const Outcome outcome = convert(c.playlist);
        EXPECT_EQ(outcome.failure, std::nullopt) << c.what;
        EXPECT_EQ(outcome.page, head + c.body + tail) << c.what;
        EXPECT_EQ(outcome.echo, c.echo) << c.what;
    }
}

TEST(ConvertStream, TitleIsEscaped)
{
    const Outcome outcome = convert("", "Rock & <Roll> \"Best\".m3u");
    EXPECT_EQ(outcome.page,
              "<HTML><TITLE> Rock &amp; &lt;Roll&gt; &quot;Best&quot;.m3u</TITLE><BODY>" + tail);
}

TEST(ConvertStream, EntriesLargerThanTheBuffersPassWhole)
{
    const std::string title(1'000'000, '&');
    std::string escaped;
    for (std::size_t i = 0; i < title.size(); ++i) {
        escaped += "&amp;";
    }
    const Outcome outcome = convert("#EXTINF:1," + title + "\n#EXTINF:2,x\n");
    EXPECT_EQ(outcome.page, head + escaped + "<br>x<br>" + tail);
    EXPECT_EQ(outcome.echo, title + "\nx\n");
}

TEST(ConvertStream, ReadFailureKeepsWhatWasConvertedAndLeavesNoTail)
{
    // One whole chunk arrives; the read after it fails.
    const std::string first = "#EXTINF:1,One\n";
    const std::string path(playlist2html::LineReader::chunkSize - first.size() - 1, 'p');
    FailingSource source(first + path + "\n#EXTINF:2,Two\n");
    std::istream playlist(&source);
    LimitedSink page;
    LimitedSink echo;
    const Outcome outcome = convert(playlist, page, echo);
    EXPECT_EQ(outcome.failure, FailureCode::cannotRead);
    EXPECT_EQ(outcome.page, head + "One<br>");
    EXPECT_EQ(outcome.echo, "One\n");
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
    const std::string playlistBytes = "#EXTINF:1,One\n#EXTINF:2,Two\n";
    const std::string wholePage = head + "One<br>Two<br>" + tail;
    WriteFailureCase cases[] = {
        {"page refuses bytes", LimitedSink(10), LimitedSink(), wholePage.substr(0, 10), "One\nTwo\n"},
        {"page fails to flush", LimitedSink(std::string::npos, true), LimitedSink(), wholePage,
         "One\nTwo\n"},
        // The page is finished even when the echo cannot be written.
        {"echo refuses bytes", LimitedSink(), LimitedSink(0), wholePage, ""},
        {"echo fails to flush", LimitedSink(), LimitedSink(std::string::npos, true), wholePage,
         "One\nTwo\n"},
    };
    for (WriteFailureCase& c : cases) {
        std::istringstream playlist(playlistBytes);
        const Outcome outcome = convert(playlist, c.page, c.echo);
        EXPECT_EQ(outcome.failure, FailureCode::cannotWrite) << c.what;
        EXPECT_EQ(outcome.page, c.pageAfter) << c.what;
        EXPECT_EQ(outcome.echo, c.echoAfter) << c.what;
    }
}

}  // namespace
