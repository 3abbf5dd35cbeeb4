#pragma once

#include "readers/line_reader.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace playlist2html {

// The fields of one CSV record, as RFC 4180 has them and playlist exports
// write them: separated by commas, each quoted or not. A '"' opens quoting
// or closes it wherever it stands; while quoted, commas and line ends are
// part of the field, and two quotes in a row are one '"'. So whether a line
// end falls inside quotes is the parity of the quotes before it.
class CsvFields {
public:
    explicit CsvFields(std::string_view record) : rest_(record) {}

    // Takes the next field, its quotes undone (in `scratch` where that
    // changed its bytes); false once the last is taken. A record has at least
    // one field, empty when the record is.
    bool next(std::string_view& field, std::string& scratch);

private:
    void takeUpTo(const char* stop);

    std::string_view rest_;
    bool done_ = false;
};

// Where a CSV export keeps what names its tracks: the first column of each
// kind in its header, or noColumn.
struct CsvColumns {
    static constexpr std::size_t noColumn = static_cast<std::size_t>(-1);
    std::size_t title = noColumn;
    std::size_t artist = noColumn;
    std::size_t location = noColumn;
};

// The columns of a header, by their names in any letter case and without
// the blanks around them: a title is Track Name, Title, Name or Song; an
// artist Artist Name(s), Artist Name, Artist, Artists or Creator; a location
// Track URI, URI, Location or Path.
CsvColumns csvColumnsOf(std::string_view header);

// A playlist export's header names a title column and an artist column.
bool isCsvExportHeader(std::string_view header);

// Google Takeout's playlists name videos, not tracks: a header whose first
// field is Video ID, of more than one field.
bool isVideoIdHeader(std::string_view header);

// The records of a CSV text, one line each but where a quoted field holds
// line ends: such a record is its lines joined with '\n' between them.
class CsvRecords {
public:
    explicit CsvRecords(LineReader& lines) : lines_(lines) {}

    // The first record, the header, from the text's first byte that is not
    // a blank or a line end; false for a text of blanks alone.
    bool header(std::string_view& record);
    // The record after; false at the end of the data. Valid until the next
    // call. Raises cannotRead for a record longer than a reader may hold
    // (see isTooLongToHold).
    bool next(std::string_view& record);

private:
    bool recordFrom(std::string_view line, std::string_view& record);

    LineReader& lines_;
    std::string joined_;
};

}  // namespace playlist2html
