#pragma once

#include <optional>
#include <string_view>

namespace playlist2html {

// Whether `line` is an `#EXTINF:` information line, the tag in any letter case.
bool isInformationLine(std::string_view line);

// The display title of an information line: the text after the first comma
// that stands outside double-quoted attribute values, or after the first
// comma at all when every comma is quoted. Any other line, and an information
// line without a comma, has none.
std::optional<std::string_view> trackTitle(std::string_view line);

// Whether `line` names a track: it is not empty, does not begin with '#', and
// is not made of spaces and tabs alone.
bool isTrackLine(std::string_view line);

// What players show for a track line that no information line titles: a URL
// as it stands; otherwise the file name without its folders and without its
// extension. A name that is all extension (".hidden") keeps it, and a line
// ending in a separator stands as it is.
std::string_view displayName(std::string_view trackLine);

}  // namespace playlist2html
