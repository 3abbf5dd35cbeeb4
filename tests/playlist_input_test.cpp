#include "readers/line_reader.h"
#include "readers/playlist_input.h"

#include "placement_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

std::string manyTracks()
{
    std::string tracks;
    for (int track = 0; track < 40000; ++track) {
        tracks += "#EXTINF:" + std::to_string(track) + ",Artist - Title\r\nMusic/" + std::to_string(track) + ".mp3\r\n";
    }
    return tracks;
}

// However many blanks stand before the text, and whatever it begins with,
// the readers' reads land where their bytes lie in the file: the blanks are
// dropped in whole blocks.
TEST(ReadPlacement, BlanksBeforeTheTextKeepReadsInPlace)
{
    const std::string tracks = manyTracks();
    for (const std::size_t blanks : {0, 5017, 3 * 4096 + 63}) {
        for (const std::string start : {"", "\xEF\xBB\xBF"}) {
            PlacementSource file(start + std::string(blanks, '\n') + tracks);
            playlist2html::PlaylistInput input(file, playlist2html::ReadAhead::no);
            playlist2html::LineReader reader(input.text());
            std::size_t lines = 0;
            for (std::string_view line; reader.next(line);) {
                lines += line.empty() ? 0 : 1;
            }
            EXPECT_EQ(lines, 80000u) << blanks;
            EXPECT_GT(file.large, 0) << blanks;
            EXPECT_EQ(file.largeAndPast, 0) << blanks << (start.empty() ? "" : " after a byte-order mark");
        }
    }
}

}  // namespace
