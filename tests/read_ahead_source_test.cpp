#include "io/byte_sources.h"
#include "io/read_ahead_source.h"
#include "playlist_conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

using playlist2html::ReadAhead;
using playlist2html::ReadAheadSource;

constexpr std::size_t direct = ReadAheadSource::readDirectly;
constexpr std::size_t block = ReadAheadSource::blockSize;

char byteAt(std::size_t at)
{
    return static_cast<char>((at * 7 + at / 251) & 0xFF);
}

// The error a failing read of the pattern gives.
const std::error_code readError = std::make_error_code(std::errc::io_error);

// `size` bytes of a pattern that no two blocks share, or fewer when a read
// fails after `failAt` bytes; at most `most` a read, as a pipe gives them.
class PatternSource final : public playlist2html::ByteSource {
public:
    PatternSource(std::size_t size, std::size_t failAt, std::size_t most)
        : size_(size), failAt_(failAt), most_(most)
    {
    }

    std::size_t read(char* into, std::size_t size) override
    {
        const std::size_t end = std::min({at_ + std::min(size, most_), size_, failAt_});
        for (std::size_t i = at_; i < end; ++i) {
            *into++ = byteAt(i);
        }
        const std::size_t given = end - at_;
        at_ = end;
        if (given < size && at_ == failAt_) {
            error_ = readError;
        }
        return given;
    }

    std::error_code error() const override { return error_; }

private:
    std::size_t size_;
    std::size_t failAt_;
    std::size_t most_;
    std::size_t at_ = 0;
    std::error_code error_;
};

struct Case {
    const char* what;
    std::size_t size;
    std::size_t failAt;  // past the size: no failure
};

// Every byte comes in order, whatever the sizes of the reads and of what the
// source gives at a time, and the end and a failure, with the source's own
// error, show only once the last byte before them is taken, as they do
// without the thread.
TEST(ReadAheadSource, HandsOverEveryByteAndTheFailureWhereItCame)
{
    const std::size_t none = SIZE_MAX;
    const Case cases[] = {
        {"empty", 0, none},
        {"short: read directly", 100, none},
        {"just under the bytes read directly", direct - 1, none},
        {"exactly the bytes read directly", direct, none},
        {"one byte read ahead", direct + 1, none},
        {"whole blocks read ahead", direct + 3 * block, none},
        {"more blocks than there are", direct + 7 * block + 5, none},
        {"a failure while reading directly", 4 * direct, 10},
        {"a failure inside a block", 4 * direct, direct + block / 2},
        {"a failure where a block ends", 4 * direct, direct + 2 * block},
        {"long enough for the thread to stop and start again", 12 * direct + 9, none},
        {"a failure after the thread stopped and started again", 12 * direct, 7 * direct + 3},
    };
    // Reads of one size, or small ones that start the thread between large
    // ones that stop it, in turn.
    std::vector<std::size_t> smallThenLarge(20, 65536);
    smallThenLarge.push_back(ReadAheadSource::largeRead + 7);
    const std::vector<std::size_t> readSizes[] = {
        {1}, {4093}, {65536}, {3 * block + 11}, {ReadAheadSource::largeRead + 7}, smallThenLarge};
    for (const ReadAhead readAhead : {ReadAhead::no, ReadAhead::yes}) {
        for (const Case& c : cases) {
            for (const std::vector<std::size_t>& sizes : readSizes) {
                for (const std::size_t most : {none, std::size_t{65536}}) {
                    const auto what = std::string(c.what) + ", " + std::to_string(sizes.size()) +
                                      " read sizes from " + std::to_string(sizes.front()) +
                                      (readAhead == ReadAhead::yes ? ", read ahead" : ", not read ahead") +
                                      (most == none ? "" : ", the source giving 64 KiB at most");
                    PatternSource pattern(c.size, c.failAt, most);
                    ReadAheadSource source(pattern, readAhead);
                    std::vector<char> into(*std::max_element(sizes.begin(), sizes.end()));
                    std::size_t total = 0;
                    bool matches = true;
                    for (std::size_t turn = 0;; ++turn) {
                        const std::size_t readSize = sizes[turn % sizes.size()];
                        const std::size_t received = source.read(into.data(), readSize);
                        for (std::size_t i = 0; i < received; ++i) {
                            matches = matches && into[i] == byteAt(total + i);
                        }
                        total += received;
                        if (received == 0 || source.failed()) {
                            break;
                        }
                    }
                    EXPECT_TRUE(matches) << what;
                    EXPECT_EQ(total, std::min(c.size, c.failAt)) << what;
                    EXPECT_EQ(source.error(), c.failAt <= c.size ? readError : std::error_code()) << what;
                    EXPECT_EQ(source.read(into.data(), sizes.front()), 0U) << what;
                }
            }
        }
    }
}

// A conversion reads the same page and echo with the playlist read ahead as
// without, in the formats read by lines, as XML and as UTF-16.
TEST(ReadAheadSource, ConversionsReadTheSame)
{
    std::string m3u = "#EXTM3U\n";
    std::string pls = "[playlist]\n";
    std::string xspf = "<playlist><trackList>";
    for (int n = 0; n < 40'000; ++n) {
        const std::string title = "Artist " + std::to_string(n) + " - Title & <Friends> (Caf\xC3\xA9)";
        m3u += "#EXTINF:1," + title + "\nC:\\Music\\" + std::to_string(n) + ".mp3\n";
        pls += "File" + std::to_string(n) + "=C:\\Music\\" + std::to_string(n) + ".mp3\nTitle" + std::to_string(n) +
               "=" + title + "\n";
        xspf += "<track><location>file:///m/" + std::to_string(n) + ".mp3</location><title>" + std::to_string(n) +
                " &amp; more</title></track>";
    }
    xspf += "</trackList></playlist>";
    std::string utf16 = "\xFF\xFE";
    for (const char c : m3u) {
        utf16 += c;
        utf16 += '\0';
    }
    for (const std::string* playlist : {&m3u, &pls, &xspf, &utf16}) {
        ASSERT_GT(playlist->size(), 2 * direct);
        std::istringstream in(*playlist);
        playlist2html::StreamSource source(in);
        std::ostringstream page;
        std::ostringstream echo;
        playlist2html::PlaylistConversion conversion(source, {}, ReadAhead::yes);
        ASSERT_TRUE(conversion.writePage("list", page, echo));
        std::istringstream directly(*playlist);
        std::ostringstream expectedPage;
        std::ostringstream expectedEcho;
        playlist2html::convertStream(directly, "list", expectedPage, expectedEcho);
        EXPECT_EQ(page.str(), expectedPage.str());
        EXPECT_EQ(echo.str(), expectedEcho.str());
    }
}

}  // namespace
