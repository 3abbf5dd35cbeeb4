#include "io/byte_sources.h"
#include "readers/csv_fields.h"
#include "readers/line_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using playlist2html::CsvColumns;

std::vector<std::string> fieldsOf(std::string_view record)
{
    playlist2html::CsvFields fields(record);
    std::vector<std::string> taken;
    std::string scratch;
    std::string_view field;
    while (fields.next(field, scratch)) {
        taken.emplace_back(field);
    }
    return taken;
}

struct FieldsCase {
    const char* what;
    std::string record;
    std::vector<std::string> fields;
};

TEST(CsvFields, QuotesUndone)
{
    const std::vector<FieldsCase> cases = {
        {"bare fields, an empty one last", "a,b c,,", {"a", "b c", "", ""}},
        {"an empty record is one empty field", "", {""}},
        {"quoted fields, commas inside", "\"Track Name\",\"Foo, Bar\",\"\"", {"Track Name", "Foo, Bar", ""}},
        {"two quotes in a row are one", "\"Say \"\"Hi\"\"\",\"\"\"\"", {"Say \"Hi\"", "\""}},
        {"a quote opens and closes wherever it stands", "ab\"c,d\"e,\"x\"y", {"abc,de", "xy"}},
        {"a quote left open runs to the end", "a,\"b,c", {"a", "b,c"}},
        {"line ends of a record joined", "\"one\ntwo\",3", {"one\ntwo", "3"}},
        {"blanks are part of a field", " a , \"b\" ", {" a ", " b "}},
    };
    for (const FieldsCase& c : cases) {
        EXPECT_EQ(fieldsOf(c.record), c.fields) << c.what;
    }
}

struct ColumnsCase {
    const char* what;
    std::string header;
    std::size_t title;
    std::size_t artist;
    std::size_t location;
};

TEST(CsvFields, ColumnsByTheirNames)
{
    constexpr std::size_t none = CsvColumns::noColumn;
    const std::vector<ColumnsCase> cases = {
        {"Exportify",
         "\"Track URI\",\"Track Name\",\"Artist URI(s)\",\"Artist Name(s)\",\"Album URI\",\"Album Name\","
         "\"Album Artist Name(s)\"",
         1, 3, 0},
        {"TuneMyMusic", "Track name,Artist name,Album,Playlist name,Type,ISRC", 0, 1, none},
        {"any letter case, blanks around", "ARTIST , song,PATH", 1, 0, 2},
        {"the first of each kind", "Name,Title,Creator,Artist,Location,URI", 0, 2, 4},
        {"names within others do not count", "Album Name,Artist Names,Track Names", none, none, none},
    };
    for (const ColumnsCase& c : cases) {
        const CsvColumns columns = playlist2html::csvColumnsOf(c.header);
        EXPECT_EQ(columns.title, c.title) << c.what;
        EXPECT_EQ(columns.artist, c.artist) << c.what;
        EXPECT_EQ(columns.location, c.location) << c.what;
    }
    EXPECT_TRUE(playlist2html::isCsvExportHeader("Title,Artist"));
    EXPECT_FALSE(playlist2html::isCsvExportHeader("Title,Album"));
    EXPECT_TRUE(playlist2html::isVideoIdHeader("Video ID,Playlist Video Creation Timestamp"));
    EXPECT_TRUE(playlist2html::isVideoIdHeader("\"video id\",Song Title,Artist Name 1"));
    EXPECT_FALSE(playlist2html::isVideoIdHeader("Video ID"));
}

std::vector<std::string> recordsOf(const std::string& text)
{
    std::istringstream stream(text);
    playlist2html::StreamSource source(stream);
    playlist2html::LineReader lines(source);
    playlist2html::CsvRecords records(lines);
    std::vector<std::string> taken;
    std::string_view record;
    if (records.header(record)) {
        taken.emplace_back(record);
    }
    while (records.next(record)) {
        taken.emplace_back(record);
    }
    return taken;
}

TEST(CsvFields, RecordsGoOnPastLineEndsInQuotes)
{
    const std::vector<FieldsCase> cases = {
        {"a line a record; blank lines before the header do not count, nor its leading blanks",
         "\r\n \t\n  Title,Artist\r\nA,B\r\n\r\nC,D", {"Title,Artist", "A,B", "", "C,D"}},
        {"a quoted line end of any kind; a doubled quote does not close",
         "T,A\n\"one\r\ntwo\",x\n\"three\"\"\rfour\"\"\nfive\",y\n",
         {"T,A", "\"one\ntwo\",x", "\"three\"\"\nfour\"\"\nfive\",y"}},
        {"a quote left open takes the rest", "T,A\n\"open\nlast\n", {"T,A", "\"open\nlast"}},
        {"a header with a quoted line end", "\"Track\nName\",Artist\nx,y\n", {"\"Track\nName\",Artist", "x,y"}},
    };
    for (const FieldsCase& c : cases) {
        EXPECT_EQ(recordsOf(c.record), c.fields) << c.what;
    }
}

}  // namespace
