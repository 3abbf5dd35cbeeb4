#include "io/byte_sources.h"
#include "readers/json_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

using playlist2html::JsonEnd;

// Every event as one line: what it is and the text it carries.
class Recorded final : public playlist2html::JsonEvents {
public:
    explicit Recorded(std::size_t stopAfter = static_cast<std::size_t>(-1)) : stopAfter_(stopAfter) {}

    std::vector<std::string> events;

    bool startObject() override { return add("{"); }
    bool key(std::string& name) override { return add("key " + name); }
    bool endObject() override { return add("}"); }
    bool startArray() override { return add("["); }
    bool endArray() override { return add("]"); }
    bool string(std::string& text) override { return add("string " + text); }
    bool otherValue() override { return add("other"); }

private:
    bool add(std::string event)
    {
        events.push_back(std::move(event));
        return events.size() < stopAfter_;
    }

    std::size_t stopAfter_;
};

// A source that hands out its bytes, then fails as a disk does.
class FailingSource final : public playlist2html::ByteSource {
public:
    explicit FailingSource(std::string bytes) : bytes_(std::move(bytes)) {}

    std::size_t read(char* into, std::size_t size) override
    {
        const std::size_t given = std::min(size, bytes_.size() - at_);
        bytes_.copy(into, given, at_);
        at_ += given;
        failed_ = given < size;
        return given;
    }
    std::error_code error() const override
    {
        return failed_ ? std::make_error_code(std::errc::io_error) : std::error_code();
    }

private:
    std::string bytes_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

struct Read {
    JsonEnd end;
    std::vector<std::string> events;
};

Read fromSource(const std::string& text)
{
    std::istringstream stream(text);
    playlist2html::StreamSource source(stream);
    Recorded recorded;
    const JsonEnd end = playlist2html::readJson(source, recorded);
    return {end, recorded.events};
}

Read fromMemory(std::string_view text)
{
    Recorded recorded;
    const JsonEnd end = playlist2html::readJson(text, recorded);
    return {end, recorded.events};
}

TEST(JsonReader, EventsInTheOrderOfTheText)
{
    const Read read = fromMemory("\xEF\xBB\xBF {\"a\": [1, -2.5e3, true, null, \"B\\u00f6rk \\ud83c\\udfb9\"], \"\": {}}\r\n");
    EXPECT_EQ(read.end.kind, JsonEnd::whole);
    const std::vector<std::string> expected = {"{",     "key a", "[", "other", "other", "other", "other",
                                               "string B\xC3\xB6rk \xF0\x9F\x8E\xB9", "]", "key ", "{", "}", "}"};
    EXPECT_EQ(read.events, expected);
}

TEST(JsonReader, ChunksOfTheSourceMakeNoDifference)
{
    // Strings and numbers of every length around the chunks' ends, so that a
    // token falls across each of them.
    std::string text = "[";
    for (std::size_t i = 0; text.size() < 800'000; ++i) {
        text.append(1, '"').append(i % 9000, static_cast<char>('a' + i % 26)).append("\", ");
        text.append(std::to_string(i * 7919)).append(",\n");
    }
    text += "{}]";
    const Read source = fromSource(text);
    const Read memory = fromMemory(text);
    EXPECT_EQ(source.end.kind, JsonEnd::whole);
    EXPECT_EQ(source.events, memory.events);
}

struct EndCase {
    const char* what;
    std::string text;
    JsonEnd::Kind kind;
    std::uint64_t position;
};

TEST(JsonReader, WhereATextBreaks)
{
    const std::vector<EndCase> cases = {
        {"a comma where a value must be", "{\"a\": [1,]}", JsonEnd::broken, 10},
        {"ended too soon: one past the last byte", "{\"a\": [1", JsonEnd::broken, 9},
        {"a second value", "{} {}", JsonEnd::broken, 4},
        {"a byte that is not UTF-8 in a string: shown by the byte after it", "[\"caf\xE9\"]", JsonEnd::broken, 7},
        {"a control character in a string", "[\"a\tb\"]", JsonEnd::broken, 4},
        {"a lone surrogate", "[\"\\ud800x\"]", JsonEnd::broken, 9},
        {"a comment", "/* rules */ {}", JsonEnd::broken, 1},
        {"a Ctrl-Z ends the data", "{\"a\": 1}\x1A and then anything", JsonEnd::whole, 0},
        {"a Ctrl-Z in a value ends it too soon", "{\"a\": \"x\x1A\"}", JsonEnd::broken, 9},
    };
    for (const EndCase& c : cases) {
        for (const Read& read : {fromMemory(c.text), fromSource(c.text)}) {
            EXPECT_EQ(read.end.kind, c.kind) << c.what;
            EXPECT_EQ(read.end.position, c.position) << c.what;
        }
    }
}

TEST(JsonReader, AnEventStopsTheReading)
{
    Recorded recorded(3);
    EXPECT_EQ(playlist2html::readJson(std::string_view("[1, 2, 3, 4]"), recorded).kind, JsonEnd::stopped);
    EXPECT_EQ(recorded.events, (std::vector<std::string>{"[", "other", "other"}));
}

TEST(JsonReader, AReadFailureBreaksTheText)
{
    // Whole up to the failure, and even where what came is a whole value.
    for (const std::string& bytes : {std::string("{\"tracks\": [1, 2"), std::string("{\"tracks\": []}")}) {
        FailingSource source(bytes);
        Recorded recorded;
        EXPECT_EQ(playlist2html::readJson(source, recorded).kind, JsonEnd::broken) << bytes;
    }
}

}  // namespace
