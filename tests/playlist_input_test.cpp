#include "readers/line_reader.h"
#include "readers/playlist_input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

using playlist2html::readAlignment;

// A file that counts the large reads whose destination lies 1 to 31 bytes
// past the place of their bytes in a 64-byte line of the file: some CPUs copy
// those up to three times as slowly. (A few bytes before it, as after a
// byte-order mark, costs nothing.) The small reads are the format's look at
// the first block, copied where they go.
class PlacementSource final : public playlist2html::ByteSource {
public:
    explicit PlacementSource(std::string data) : data_(std::move(data)) {}

    std::size_t read(char* into, std::size_t size) override
    {
        const std::size_t count = std::min(size, data_.size() - position_);
        if (count >= 64 * 1024) {
            ++large;
            const std::size_t past = (reinterpret_cast<std::uintptr_t>(into) - position_) % readAlignment;
            misplaced += past > 0 && past < readAlignment / 2 ? 1 : 0;
        }
        std::memcpy(into, data_.data() + position_, count);
        position_ += count;
        return count;
    }
    std::error_code error() const override { return {}; }

    int misplaced = 0;
    int large = 0;

private:
    std::string data_;
    std::size_t position_ = 0;
};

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
            EXPECT_EQ(file.misplaced, 0) << blanks << (start.empty() ? "" : " after a byte-order mark");
        }
    }
}

}  // namespace
