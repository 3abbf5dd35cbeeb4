#include "formats/csv_export.h"

#include "formats/artist_title.h"
#include "readers/csv_fields.h"
#include "text/ascii_text.h"
#include "text/display_name.h"

#include <algorithm>
#include <string>

namespace playlist2html {
namespace {

// The fields of a record that name its track, each empty where the record
// has none.
struct TrackFields {
    std::string title;
    std::string artist;
    std::string location;
};

// Takes the fields of the columns asked for, and no more of the record than
// the last of them needs. A line end in a field, which only a quoted one
// holds, becomes a space.
void takeTrackFields(std::string_view record, const CsvColumns& columns, std::size_t lastColumn, TrackFields& track)
{
    track.title.clear();
    track.artist.clear();
    track.location.clear();
    CsvFields fields(record);
    std::string scratch;
    std::string_view field;
    for (std::size_t position = 0; position <= lastColumn && fields.next(field, scratch); ++position) {
        std::string* const into = position == columns.title    ? &track.title
                                  : position == columns.artist ? &track.artist
                                  : position == columns.location ? &track.location
                                                                 : nullptr;
        if (into != nullptr) {
            into->assign(field);
            joinLines(*into);
        }
    }
}

// The last column asked for; a column the header lacks is never reached.
std::size_t lastColumnOf(const CsvColumns& columns)
{
    std::size_t last = 0;
    for (const std::size_t column : {columns.title, columns.artist, columns.location}) {
        if (column != CsvColumns::noColumn) {
            last = std::max(last, column);
        }
    }
    return last;
}

}  // namespace

void readCsvExport(LineReader& lines, PageWriter& page)
{
    CsvRecords records(lines);
    std::string_view record;
    if (!records.header(record)) {
        return;
    }
    const CsvColumns columns = csvColumnsOf(record);
    const std::size_t lastColumn = lastColumnOf(columns);
    TrackFields track;
    std::string entry;
    while (!page.pageFailed() && records.next(record)) {
        takeTrackFields(record, columns, lastColumn, track);
        if (composeArtistTitle(entry, track.artist, track.title)) {
            page.write(entry);
        } else if (!isBlank(track.location)) {
            page.write(displayName(track.location, entry));
        }
    }
}

}  // namespace playlist2html
