#include "readers/line_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using playlist2html::LineReader;

std::vector<std::string> linesOf(const std::string& data)
{
    std::istringstream input(data);
    playlist2html::StreamSource source(input);
    LineReader reader(source);
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.next(line)) {
        lines.emplace_back(line);
    }
    EXPECT_FALSE(reader.failed());
    return lines;
}

using Lines = std::vector<std::string>;

struct LineEndCase {
    const char* what;
    std::string data;
    Lines lines;
};

const std::string bom = "\xEF\xBB\xBF";

TEST(LineReader, LineEnds)
{
    const LineEndCase cases[] = {
        {"empty data", "", {}},
        {"line feeds", "a\nb\n", {"a", "b"}},
        {"last line without a line feed", "a\nb", {"a", "b"}},
        {"empty lines are lines", "\n\na\n", {"", "", "a"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"lone CR", "a\rb\rc", {"a", "b", "c"}},
        {"lone CR at the end", "a\r", {"a"}},
        {"CR CR LF: a lone CR, then a CR LF", "a\r\r\n", {"a", ""}},
        {"LF CR: two line ends", "a\n\rb", {"a", "", "b"}},
        {"every kind mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"Ctrl-Z ends the data", "a\nb\x1A" "c\nd\n", {"a", "b"}},
        {"Ctrl-Z first", "\x1A" "a\n", {}},
        {"CR before Ctrl-Z ends the line", "a\r\x1A\n", {"a"}},
        {"CR only", "#EXTM3U\r#EXTINF:1,A\rA.mp3\r", {"#EXTM3U", "#EXTINF:1,A", "A.mp3"}},
        {"a byte-order mark is text", bom + "a\n", {bom + "a"}},
        {"other control bytes stay", "a\tb\x0B\x0C\x0E\n", {"a\tb\x0B\x0C\x0E"}},
        {"NUL bytes pass", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    };
    for (const LineEndCase& c : cases) {
        EXPECT_EQ(linesOf(c.data), c.lines) << c.what;
    }
}

// Line ends split one at a time: the reference the scan must agree with.
Lines referenceLines(const std::string& data)
{
    Lines lines;
    std::string line;
    for (std::size_t i = 0; i < data.size() && data[i] != '\x1A'; ++i) {
        if (data[i] == '\r' || data[i] == '\n') {
            lines.push_back(line);
            line.clear();
            i += data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n';
        } else {
            line += data[i];
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

// Line ends and Ctrl-Z are found a block at a time, so each control byte
// must be told apart at every offset of lines longer than a block.
TEST(LineReader, EveryLowByteAtEveryOffset)
{
    for (std::size_t length = 9; length <= 40; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            for (char low = 0; low < 0x20; ++low) {
                std::string data(length, 'a');
                data[at] = low;
                data += "\nnext line\r";
                EXPECT_EQ(linesOf(data), referenceLines(data)) << "byte " << int(low) << " at " << at << " of " << length;
            }
        }
    }
}

// Lines placed so that their ends fall on, around and across the reader's
// chunk boundaries, where a split line or a split CR LF could go wrong.
TEST(LineReader, ChunkBoundaries)
{
    constexpr std::size_t chunk = LineReader::chunkSize;
    for (const std::string lineEnd : {"\r\n", "\r", "\n"}) {
        for (std::size_t shift : {0, 1, 2, 3}) {
            // With shift 0 the line end's first byte is the chunk's last.
            const std::string first(chunk - 1 - shift, 'a');
            const std::string second(3 * chunk + 5, 'b');  // forces the buffer to grow
            const std::string data = first + lineEnd + second + lineEnd + "c\x1A" + "d";
            EXPECT_EQ(linesOf(data), (Lines{first, second, "c"}))
                << "line end " << lineEnd.size() << " bytes, shift " << shift;
        }
    }
    const std::string exact(chunk, 'x');
    EXPECT_EQ(linesOf(exact), Lines{exact});
    EXPECT_EQ(linesOf(exact + "\n"), Lines{exact});
    EXPECT_EQ(linesOf(exact + "\r"), Lines{exact});
    EXPECT_EQ(linesOf(exact + "\x1A" "y"), Lines{exact});
}

// A byte-order mark that begins a line cut by the end of a read stays,
// wherever the read ends: the text's own mark is taken before any line is.
TEST(LineReader, ByteOrderMarkOnALineAcrossARefill)
{
    const std::string line = bom + std::string(100, 'b');
    for (const std::size_t boundary : {LineReader::firstReadSize, LineReader::firstReadSize + LineReader::chunkSize}) {
        // A read ends up to readAlignment bytes before `boundary`.
        for (std::size_t shift = 0; shift < 80; ++shift) {
            const std::string first(boundary - 80 - shift, 'a');
            EXPECT_EQ(linesOf(first + "\n" + line + "\r\nc"), (Lines{first, line, "c"})) << boundary << " " << shift;
        }
    }
}

// A title waits in the buffer for its track line: the bytes kept must
// survive the refills, the growth that reading on brings, and their copy out
// of the buffer when the lines after them would make it grow.
TEST(LineReader, KeptBytesSurviveRefills)
{
    std::string directives;
    while (directives.size() < 3 * LineReader::chunkSize) {
        directives += "#EXTVLCOPT:network-caching=1000\n";
    }
    for (const std::size_t length : {std::size_t{10}, LineReader::firstReadSize, 3 * LineReader::chunkSize}) {
        for (const std::string& between : {std::string(), directives}) {
            const std::string title = "#EXTINF:1," + std::string(length, 't');
            const std::string track(LineReader::chunkSize + 7, 'p');
            std::istringstream input(title + "\r\n" + between + track + "\n" + "x");
            playlist2html::StreamSource source(input);
            LineReader reader(source);
            std::string_view line;
            ASSERT_TRUE(reader.next(line));
            reader.keep(line.substr(10));
            while (reader.next(line) && line.starts_with("#EXTVLCOPT:")) {
            }
            EXPECT_EQ(line, track);
            EXPECT_EQ(reader.kept(), title.substr(10)) << length;
            reader.forget();
            ASSERT_TRUE(reader.next(line));
            EXPECT_EQ(line, "x");
        }
    }
}

}  // namespace
