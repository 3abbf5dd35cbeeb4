#include "formats/cue_reader.h"

#include "formats/artist_title.h"
#include "page/page_writer.h"
#include "readers/line_reader.h"
#include "text/ascii_text.h"

#include <optional>
#include <string>

namespace playlist2html {
namespace {

// A sheet's line: its first word, in any letter case, and the rest.
struct CueLine {
    std::string_view keyword;
    std::string_view rest;  // without leading blanks
};

CueLine cueLine(std::string_view line)
{
    line = withoutLeadingBlanks(line);
    std::size_t end = 0;
    while (end < line.size() && !isBlank(line[end])) {
        ++end;
    }
    return {line.substr(0, end), withoutLeadingBlanks(line.substr(end))};
}

// A value in quotes loses them (one left open runs to the line's end); a
// bare one is the rest of the line without the blanks around it.
std::string_view cueValue(std::string_view rest)
{
    if (rest.starts_with('"')) {
        rest.remove_prefix(1);
        return rest.substr(0, rest.find('"'));
    }
    return withoutBlanksAround(rest);
}

// The number as written: the first word after TRACK.
std::string_view trackNumber(std::string_view rest)
{
    return cueLine(rest).keyword;
}

// A track of another type than AUDIO or CDG (a karaoke track) holds data
// (MODE1/2352, MODE2/2352, CDI/2352, ...), not a song. One whose type is not
// written is taken for a song.
bool isDataTrack(std::string_view rest)
{
    const std::string_view type = cueLine(cueLine(rest).rest).keyword;
    return !type.empty() && !equalsIgnoringCase(type, "audio") && !equalsIgnoringCase(type, "cdg");
}

struct Track {
    std::string number;
    std::string title;      // blank: none
    std::string performer;  // blank: none
    bool isData = false;
};

class CueSheet {
public:
    explicit CueSheet(PageWriter& page) : page_(page) {}

    void take(const CueLine& line)
    {
        if (equalsIgnoringCase(line.keyword, "track")) {
            finishTrack();
            Track& track = track_.emplace();
            track.number = trackNumber(line.rest);
            track.isData = isDataTrack(line.rest);
        } else if (equalsIgnoringCase(line.keyword, "file")) {
            finishTrack();
        } else if (equalsIgnoringCase(line.keyword, "performer")) {
            (track_ ? track_->performer : outerPerformer_) = cueValue(line.rest);
        } else if (equalsIgnoringCase(line.keyword, "title") && track_) {
            track_->title = cueValue(line.rest);
        }
    }

    void finishTrack()
    {
        if (!track_ || track_->isData) {
            track_.reset();
            return;
        }
        const std::string& performer = isBlank(track_->performer) ? outerPerformer_ : track_->performer;
        if (!composeArtistTitle(entry_, performer, track_->title)) {
            entry_.assign("Track ").append(track_->number);
        }
        page_.write(entry_);
        track_.reset();
    }

private:
    PageWriter& page_;
    std::string outerPerformer_;  // the last PERFORMER outside a track
    std::optional<Track> track_;  // the track whose lines are being read
    std::string entry_;
};

}  // namespace

void readCueSheet(LineReader& lines, PageWriter& page)
{
    CueSheet sheet(page);
    std::string_view line;
    while (!page.pageFailed() && lines.next(line)) {
        sheet.take(cueLine(line));
    }
    if (!lines.failed()) {
        sheet.finishTrack();
    }
}

}  // namespace playlist2html
