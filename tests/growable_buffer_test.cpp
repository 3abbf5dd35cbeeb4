#include "readers/line_reader.h"
#include "readers/xml_reader.h"
#include "text/utf16_decoder.h"

#include "placement_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

std::string manyLines()
{
    std::string data = "\xEF\xBB\xBF#EXTM3U\r\n";
    for (int track = 0; track < 20000; ++track) {
        data += "#EXTINF:" + std::to_string(track) + ",Artist - Title\nMusic/" + std::to_string(track) + ".mp3\r";
    }
    return data;
}

std::string oneLongTitle()
{
    return "#EXTINF:1," + std::string(3 * playlist2html::LineReader::chunkSize + 5, 't') + "\nlong.mp3\n";
}

TEST(ReadPlacement, LinesAreReadToTheirPlace)
{
    for (const std::string& data : {manyLines(), oneLongTitle()}) {
        PlacementSource source(data);
        playlist2html::LineReader reader(source);
        std::string_view line;
        std::string kept;
        while (reader.next(line)) {
            if (line.starts_with("#EXTINF:")) {
                reader.keep(line);
            } else {
                kept = reader.kept();
                reader.forget();
            }
        }
        EXPECT_EQ(source.misplaced, 0);
        EXPECT_EQ(kept.size(), data == manyLines() ? std::string("#EXTINF:19999,Artist - Title").size()
                                                    : data.size() - std::string("\nlong.mp3\n").size());
    }
}

TEST(ReadPlacement, XmlIsReadToItsPlace)
{
    std::string document = "<playlist><trackList>";
    for (int track = 0; track < 5000; ++track) {
        document += "<track><title>Title " + std::to_string(track) + "</title></track>";
    }
    document += "<track><title>" + std::string(300 * 1024, 't') + "</title></track></trackList></playlist>";
    PlacementSource source(document);
    playlist2html::XmlReader reader(source);
    reader.wantTexts(true);
    std::size_t textBytes = 0;
    for (auto event = reader.next(); event != playlist2html::XmlReader::Event::end; event = reader.next()) {
        if (event == playlist2html::XmlReader::Event::text) {
            textBytes += reader.text().size();
        }
    }
    EXPECT_FALSE(reader.failed());
    EXPECT_EQ(source.misplaced, 0);
    EXPECT_GT(textBytes, 300u * 1024);
}

TEST(ReadPlacement, Utf16IsReadToItsPlace)
{
    std::string units;
    for (int unit = 0; unit < 300000; ++unit) {
        units += unit % 1000 == 0 ? std::string("\xAC\x20", 2) : std::string("a\0", 2);  // some a Euro sign
    }
    PlacementSource source(units);
    playlist2html::Utf16Decoder decoder(source, playlist2html::ByteOrder::littleEndian);
    std::string decoded(1000000, '\0');
    std::size_t size = 0;
    while (const std::size_t received = decoder.read(decoded.data() + size, 4096)) {
        size += received;
    }
    EXPECT_EQ(source.misplaced, 0);
    EXPECT_EQ(size, 300000u + 300u * 2);
}

}  // namespace
