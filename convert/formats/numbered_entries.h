#pragma once

#include "readers/playlist_format.h"

#include <string_view>

namespace playlist2html {

class LineReader;
class PageWriter;

// How a playlist that numbers its entries writes them: after its header
// line, lines that give an entry's file or title under its number N. Keys
// and the header match in any letter case; blanks may stand before a line.
struct NumberedKeys {
    enum class Shape {
        keyThenNumber,  // FileN=value: blanks allowed before '=', not inside the key
        numberThenKey,  // N*file*value: the separator right after the number and the key
    };
    PlaylistFormat format;  // whose header line (headerOf) comes before the entries
    Shape shape;
    char separator;
    std::string_view fileKey;   // in small letters
    std::string_view titleKey;  // in small letters; empty when there are no titles
};

// Winamp's and Shoutcast's PLS.
inline constexpr NumberedKeys plsKeys{PlaylistFormat::pls, NumberedKeys::Shape::keyThenNumber, '=', "file", "title"};
// The INI-style ASX Windows Media Player writes for streams.
inline constexpr NumberedKeys iniAsxKeys{PlaylistFormat::iniAsx, NumberedKeys::Shape::keyThenNumber, '=', "ref", ""};
// PotPlayer's DPL.
inline constexpr NumberedKeys potPlayerKeys{PlaylistFormat::potPlayer, NumberedKeys::Shape::numberThenKey, '*', "file",
                                            "title"};
// MPC-HC's MPCPL.
inline constexpr NumberedKeys mpcHcKeys{PlaylistFormat::mpcHc, NumberedKeys::Shape::numberThenKey, ',', "filename",
                                        "label"};

// Writes an entry for each number that has a file that is not blank, in the
// order of the numbers (as numbers: 01 is 1): its title when that is not
// blank, or else the display name of its file. A key given twice, the last
// counts. Lines before the header and lines of other keys are ignored. The
// entries are held until the end, since files list them in any order.
void readNumberedEntries(LineReader& lines, PageWriter& page, const NumberedKeys& keys);

}  // namespace playlist2html
