#pragma once

#include "ascii_text.h"

#include <optional>
#include <string>
#include <string_view>

namespace playlist2html {

// What a line of an M3U playlist is. Blanks (spaces and tabs) before its
// first other byte do not count.
enum class LineKind {
    track,        // names a track: its first other byte is not '#'
    information,  // an #EXTINF: line, the tag in any letter case
    other,        // another directive, a comment, or a blank line
};

LineKind kindOfDirectiveOrIndented(std::string_view line);

// Most lines begin with their first byte, and most of those are tracks.
inline LineKind kindOf(std::string_view line)
{
    if (!line.empty() && !isBlank(line[0]) && line[0] != '#') {
        return LineKind::track;
    }
    return kindOfDirectiveOrIndented(line);
}

// The title an information line gives the track after it: the text after
// the first comma outside double-quoted attribute values (or after the first
// comma at all when a quote is left open). A line with no such comma, or with
// only blanks after it, has none. `line` is of the information kind.
std::optional<std::string_view> informationTitle(std::string_view line);

// What players show for a track line that no title names, without the
// line's leading and trailing blanks: a file: URI percent-decoded and named
// like a path, another URL as it stands, and a path by its file name without
// its extension. A name that is all extension (".hidden") keeps it, and a
// line ending in a separator stands as it is. `scratch` holds a decoded URI.
std::string_view displayName(std::string_view trackLine, std::string& scratch);

}  // namespace playlist2html
