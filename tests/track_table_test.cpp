#include "formats/track_table.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

using playlist2html::TrackTable;

// Each kind of key finds its own tracks; a key given again names the later
// track; a look-up between additions sees every track added before it.
TEST(TrackTable, FindsEachTrackByEachKindOfKey)
{
    TrackTable table(2);
    table.add("One", {"1", "file:///a.mp3"});
    table.add("", {"2", "file:///b.mp3"});
    EXPECT_EQ(table.find(1, "file:///b.mp3"), std::optional<std::string_view>(""));
    table.add("Three", {"3", "file:///a.mp3"});
    table.add("Four", {"", "file:///d.mp3"});
    struct Case {
        std::size_t kind;
        std::string_view key;
        std::optional<std::string_view> entry;
    };
    const Case cases[] = {
        {0, "1", "One"},   {0, "3", "Three"}, {0, "", "Four"},        {1, "file:///a.mp3", "Three"},
        {1, "file:///d.mp3", "Four"},         {0, "file:///a.mp3", std::nullopt},
        {1, "1", std::nullopt},               {0, "4", std::nullopt}, {0, "11", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.find(c.kind, c.key), c.entry) << c.kind << " " << c.key;
    }
    ASSERT_EQ(table.size(), 4U);
    EXPECT_EQ(table.entry(0), "One");
    EXPECT_EQ(table.entry(3), "Four");
    EXPECT_EQ(TrackTable(1).find(0, "1"), std::nullopt) << "an empty table";
}

// The track after the last one found is tried first, but only where no
// later track has its key; the guess never stands for the index.
TEST(TrackTable, TheNextTrackFirstUnlessALaterOneHasItsKey)
{
    TrackTable table(1);
    for (const char* const key : {"a", "b", "a", "c", "d"}) {
        table.add(std::string("entry ") + key + std::to_string(table.size()), {key});
    }
    const std::pair<const char*, const char*> looked[] = {
        {"a", "entry a2"}, {"c", "entry c3"}, {"d", "entry d4"}, {"b", "entry b1"}, {"a", "entry a2"}, {"c", "entry c3"},
    };
    for (const auto& [key, entry] : looked) {
        EXPECT_EQ(table.find(0, key), std::optional<std::string_view>(entry)) << key;
    }
    // Tracks held after a look-up override too.
    table.add("entry c5", {"c"});
    EXPECT_EQ(table.find(0, "b"), std::optional<std::string_view>("entry b1"));
    EXPECT_EQ(table.find(0, "a"), std::optional<std::string_view>("entry a2"));
    EXPECT_EQ(table.find(0, "c"), std::optional<std::string_view>("entry c5"));
}

// Among many tracks, some keys given again and again: each names its last
// track, whatever order the look-ups come in.
TEST(TrackTable, EachKeyGivenAgainNamesItsLastTrack)
{
    constexpr int tracks = 30'000;
    constexpr int distinct = 7'000;
    TrackTable table(1);
    std::map<int, int> last;  // the last track of each key
    for (int i = 0; i < tracks; ++i) {
        const int key = i % 3 == 0 ? i % distinct : i;
        table.add("track " + std::to_string(i), {"key " + std::to_string(key)});
        last[key] = i;
    }
    const auto lastWith = [&](int key) { return "track " + std::to_string(last.at(key)); };
    for (const int key : {0, 1, 2, 3, 6999, 7000, 7001, 29999, 29998, 3, 4, 5}) {
        ASSERT_EQ(table.find(0, "key " + std::to_string(key)), lastWith(key)) << key;
    }
    for (int i = 0; i < tracks; ++i) {  // in order, as a playlist of the collection names them
        const int key = i % 3 == 0 ? i % distinct : i;
        ASSERT_EQ(table.find(0, "key " + std::to_string(key)), lastWith(key)) << i;
    }
}

// Keys alike but for their last bytes, past the index's growth and the
// blocks the bytes are held in, and an entry longer than a block.
TEST(TrackTable, ManyTracksAndLongEntries)
{
    TrackTable table(1);
    const std::string folder = "Music/:Collection/:" + std::string(100, 'f') + "/:";
    constexpr int tracks = 50'000;
    for (int i = 0; i < tracks; ++i) {
        table.add("Track " + std::to_string(i), {folder + std::to_string(i) + ".mp3"});
        if (i % 9999 == 0) {
            ASSERT_EQ(table.find(0, folder + std::to_string(i) + ".mp3"), "Track " + std::to_string(i));
        }
    }
    const std::string longEntry(3 << 20, 'x');
    table.add(longEntry, {"long"});
    for (int i = 0; i < tracks; ++i) {
        ASSERT_EQ(table.find(0, folder + std::to_string(i) + ".mp3"), "Track " + std::to_string(i)) << i;
    }
    EXPECT_EQ(table.find(0, "long"), longEntry);
    EXPECT_EQ(table.find(0, folder + std::to_string(tracks) + ".mp3"), std::nullopt);
    EXPECT_EQ(table.entry(tracks - 1), "Track " + std::to_string(tracks - 1));
}

}  // namespace
