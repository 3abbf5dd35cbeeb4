#include "formats/csv_export.h"

#include "formats/artist_title.h"
#include "readers/csv_fields.h"
#include "text/ascii_text.h"
#include "text/display_name.h"

#include <algorithm>
#include <string>

namespace playlist2html {
namespace {

// A field of a record that names its track, empty where the record has
// none: where it stands in the record, or, where its quotes were undone or
// it holds line ends, which become spaces, in `held`. A field is copied
// only where it differs from its bytes, since a title may be most of a
// gigabyte.
struct TrackField {
    std::string_view text;
    std::string held;
};

struct TrackFields {
    TrackField title;
    TrackField artist;
    TrackField location;
};

// Takes the fields of the columns asked for, and no more of the record than
// the last of them needs. A line end in a field, which only a quoted one
// holds, becomes a space.
void takeTrackFields(std::string_view record, const CsvColumns& columns, std::size_t lastColumn, TrackFields& track)
{
    track.title.text = track.artist.text = track.location.text = {};
    CsvFields fields(record);
    std::string scratch;
    std::string_view field;
    for (std::size_t position = 0; position <= lastColumn && fields.next(field, scratch); ++position) {
        TrackField* const into = position == columns.title      ? &track.title
                                 : position == columns.artist   ? &track.artist
                                 : position == columns.location ? &track.location
                                                                : nullptr;
        if (into == nullptr) {
            continue;
        }
        const bool undone = field.data() == scratch.data();
        if (!undone && std::none_of(field.begin(), field.end(), isLineEnd)) {
            into->text = field;
            continue;
        }
        if (undone) {
            into->held.swap(scratch);  // the next quoted field is undone into scratch
        } else {
            into->held.assign(field);
        }
        joinLines(into->held);
        into->text = into->held;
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
        if (composeArtistTitle(entry, track.artist.text, track.title.text)) {
            page.write(entry);
        } else if (!isBlank(track.location.text)) {
            page.write(displayName(track.location.text, entry));
        }
    }
}

}  // namespace playlist2html
