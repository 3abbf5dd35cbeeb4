#include "readers/csv_fields.h"

#include "failure.h"
#include "io/growable_buffer.h"
#include "scan/byte_scan.h"
#include "text/ascii_text.h"

#include <algorithm>
#include <array>

namespace playlist2html {
namespace {

constexpr std::array<std::string_view, 4> titleNames{"track name", "title", "name", "song"};
constexpr std::array<std::string_view, 5> artistNames{"artist name(s)", "artist name", "artist", "artists", "creator"};
constexpr std::array<std::string_view, 4> locationNames{"track uri", "uri", "location", "path"};

template <std::size_t count>
bool isNamed(std::string_view field, const std::array<std::string_view, count>& names)
{
    field = withoutBlanksAround(field);
    return std::ranges::any_of(names, [&](std::string_view name) { return equalsIgnoringCase(field, name); });
}

template <std::size_t count>
void takeColumn(std::size_t& column, std::size_t position, std::string_view field,
                const std::array<std::string_view, count>& names)
{
    if (column == CsvColumns::noColumn && isNamed(field, names)) {
        column = position;
    }
}

bool quotesAreOdd(std::string_view line)
{
    return countQuotes(line.data(), line.data() + line.size()) % 2 != 0;
}

}  // namespace

bool CsvFields::next(std::string_view& field, std::string& scratch)
{
    if (done_) {
        return false;
    }
    const char* at = rest_.data();
    const char* const end = at + rest_.size();
    const char* stop = findCommaOrQuote(at, end);
    if (stop == end || *stop == ',') {
        field = std::string_view(at, static_cast<std::size_t>(stop - at));
        takeUpTo(stop);
        return true;
    }
    // Most quoted fields are quoted whole, with no quote inside.
    if (stop == at) {
        const char* const close = std::find(at + 1, end, '"');
        if (close != end && (close + 1 == end || close[1] == ',')) {
            field = std::string_view(at + 1, static_cast<std::size_t>(close - at - 1));
            takeUpTo(close + 1);
            return true;
        }
    }
    scratch.assign(at, stop);
    at = stop + 1;
    for (bool quoted = true;;) {
        if (quoted) {
            const char* const quote = std::find(at, end, '"');
            scratch.append(at, quote);
            if (quote == end) {
                at = end;
                break;
            }
            const bool doubled = quote + 1 != end && quote[1] == '"';
            scratch.append(doubled ? 1 : 0, '"');
            quoted = doubled;
            at = quote + (doubled ? 2 : 1);
        } else {
            stop = findCommaOrQuote(at, end);
            scratch.append(at, stop);
            if (stop == end || *stop == ',') {
                at = stop;
                break;
            }
            quoted = true;
            at = stop + 1;
        }
    }
    field = scratch;
    takeUpTo(at);
    return true;
}

// The field ends at `stop`, a comma or the record's end.
void CsvFields::takeUpTo(const char* stop)
{
    const char* const end = rest_.data() + rest_.size();
    done_ = stop == end;
    rest_ = done_ ? std::string_view() : std::string_view(stop + 1, static_cast<std::size_t>(end - stop - 1));
}

CsvColumns csvColumnsOf(std::string_view header)
{
    CsvColumns columns;
    CsvFields fields(header);
    std::string scratch;
    std::string_view field;
    for (std::size_t position = 0; fields.next(field, scratch); ++position) {
        takeColumn(columns.title, position, field, titleNames);
        takeColumn(columns.artist, position, field, artistNames);
        takeColumn(columns.location, position, field, locationNames);
    }
    return columns;
}

bool isCsvExportHeader(std::string_view header)
{
    const CsvColumns columns = csvColumnsOf(header);
    return columns.title != CsvColumns::noColumn && columns.artist != CsvColumns::noColumn;
}

bool isVideoIdHeader(std::string_view header)
{
    CsvFields fields(header);
    std::string scratch;
    std::string_view first;
    std::string_view second;
    return fields.next(first, scratch) && equalsIgnoringCase(withoutBlanksAround(first), "video id") &&
           fields.next(second, scratch);
}

bool CsvRecords::header(std::string_view& record)
{
    std::string_view line;
    while (lines_.next(line)) {
        if (!isBlank(line)) {
            return recordFrom(withoutLeadingBlanks(line), record);
        }
    }
    return false;
}

bool CsvRecords::next(std::string_view& record)
{
    std::string_view line;
    return lines_.next(line) && recordFrom(line, record);
}

// A line whose quotes are odd ends inside quotes: the record goes on to the
// line whose quotes make them even again, or the end.
bool CsvRecords::recordFrom(std::string_view line, std::string_view& record)
{
    if (!quotesAreOdd(line)) {
        record = line;
        return true;
    }
    joined_.assign(line);
    while (lines_.next(line)) {
        if (isTooLongToHold(joined_.size() + 1 + line.size())) {
            throw Failure{FailureCode::cannotRead};
        }
        joined_ += '\n';
        joined_.append(line);
        if (quotesAreOdd(line)) {
            break;
        }
    }
    record = joined_;
    return true;
}

}  // namespace playlist2html
