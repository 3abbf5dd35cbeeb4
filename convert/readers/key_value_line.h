#pragma once

#include "text/ascii_text.h"

#include <optional>
#include <string_view>

namespace playlist2html {

// A line of the form key=value, as Audacious writes its playlists: split at
// the first '=', without the blanks around the key or the value, as its own
// reader takes them.
struct KeyValueLine {
    std::string_view key;
    std::string_view value;
};

// Nothing where the line has no '='.
inline std::optional<KeyValueLine> keyValueLine(std::string_view line)
{
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    return KeyValueLine{withoutBlanksAround(line.substr(0, equals)), withoutBlanksAround(line.substr(equals + 1))};
}

}  // namespace playlist2html
