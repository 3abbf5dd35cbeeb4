#include "formats/itunes_text_export.h"

#include "formats/artist_title.h"
#include "page/page_writer.h"
#include "readers/line_reader.h"
#include "text/ascii_text.h"
#include "text/display_name.h"

#include <array>
#include <string>

namespace playlist2html {
namespace {

enum Column : std::size_t { name, artist, location, columnCount };
constexpr std::array<std::string_view, columnCount> columnNames{"Name", "Artist", "Location"};
constexpr std::size_t noColumn = static_cast<std::size_t>(-1);

using Fields = std::array<std::string_view, columnCount>;
using Positions = std::array<std::size_t, columnCount>;

// Calls `take` with each tab-separated field of `row` and its position.
template <typename Take>
void forEachField(std::string_view row, Take take)
{
    for (std::size_t at = 0, position = 0;; ++position) {
        const std::size_t end = row.find('\t', at);
        take(row.substr(at, end - at), position);
        if (end == std::string_view::npos) {
            return;
        }
        at = end + 1;
    }
}

Positions columnsOf(std::string_view header)
{
    Positions positions;
    positions.fill(noColumn);
    forEachField(header, [&](std::string_view field, std::size_t position) {
        for (std::size_t column = 0; column < columnCount; ++column) {
            if (field == columnNames[column] && positions[column] == noColumn) {
                positions[column] = position;
            }
        }
    });
    return positions;
}

Fields fieldsOf(std::string_view row, const Positions& positions)
{
    Fields fields{};
    forEachField(row, [&](std::string_view field, std::size_t position) {
        for (std::size_t column = 0; column < columnCount; ++column) {
            if (positions[column] == position) {
                fields[column] = field;
            }
        }
    });
    return fields;
}

}  // namespace

void readTextExport(LineReader& lines, PageWriter& page)
{
    std::string_view line;
    while (lines.next(line) && isBlank(line)) {
    }
    const Positions positions = columnsOf(withoutLeadingBlanks(line));
    std::string entry;
    while (!page.pageFailed() && lines.next(line)) {
        if (isBlank(line)) {
            continue;
        }
        const Fields fields = fieldsOf(line, positions);
        if (composeArtistTitle(entry, fields[artist], fields[name])) {
            page.write(entry);
        } else if (!isBlank(fields[location])) {
            page.write(displayName(fields[location], entry));
        }
    }
}

}  // namespace playlist2html
