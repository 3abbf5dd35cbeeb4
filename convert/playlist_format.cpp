#include "playlist_format.h"

#include "ascii_text.h"
#include "byte_source.h"

namespace playlist2html {

PlaylistFormat formatOf(std::string_view start)
{
    if (start.starts_with(utf8ByteOrderMark)) {
        start.remove_prefix(utf8ByteOrderMark.size());
    }
    start = start.substr(0, start.find(endOfData));
    const std::size_t first = start.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return PlaylistFormat::m3u;
    }
    if (start[first] == '<') {
        return PlaylistFormat::xml;
    }
    std::string_view line = start.substr(first);
    line = withoutBlanksAround(line.substr(0, line.find_first_of("\r\n")));
    return equalsIgnoringCase(line, "[playlist]") ? PlaylistFormat::pls : PlaylistFormat::m3u;
}

}  // namespace playlist2html
