#include "pls_reader.h"

#include "ascii_text.h"
#include "track_title.h"

#include <map>
#include <optional>
#include <string>

namespace playlist2html {
namespace {

// Track numbers compare as numbers, so File01 is File1, however many digits.
struct ByNumber {
    bool operator()(const std::string& a, const std::string& b) const
    {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    }
};

struct Track {
    std::optional<std::string> file;
    std::optional<std::string> title;
};

struct KeyedLine {
    bool isFile;
    std::string number;  // without leading zeros
    std::string_view value;
};

// Takes `word` (small letters) from the front of `text` in any letter case.
bool takeWord(std::string_view& text, std::string_view word)
{
    if (!startsWithIgnoringCase(text, word)) {
        return false;
    }
    text.remove_prefix(word.size());
    return true;
}

// A FileN=value or TitleN=value line; blanks may stand before the key and
// between it and '=', but not inside it.
std::optional<KeyedLine> keyedLine(std::string_view line)
{
    line = withoutLeadingBlanks(line);
    KeyedLine keyed{};
    if (takeWord(line, "file")) {
        keyed.isFile = true;
    } else if (!takeWord(line, "title")) {
        return std::nullopt;
    }
    const std::size_t digits = std::min(line.size(), line.find_first_not_of("0123456789"));
    if (digits == 0) {
        return std::nullopt;
    }
    const std::string_view number = line.substr(0, digits);
    const std::size_t significant = std::min(number.find_first_not_of('0'), number.size() - 1);
    keyed.number = number.substr(significant);
    line = withoutLeadingBlanks(line.substr(digits));
    if (line.empty() || line[0] != '=') {
        return std::nullopt;
    }
    keyed.value = line.substr(1);
    return keyed;
}

}  // namespace

void readPls(LineReader& lines, PageWriter& page)
{
    std::map<std::string, Track, ByNumber> tracks;
    std::string_view line;
    while (lines.next(line)) {
        if (auto keyed = keyedLine(line)) {
            Track& track = tracks[std::move(keyed->number)];
            (keyed->isFile ? track.file : track.title) = std::string(keyed->value);
        }
    }
    std::string scratch;
    for (const auto& [number, track] : tracks) {
        if (page.pageFailed()) {
            return;
        }
        if (!track.file || isBlank(*track.file)) {
            continue;
        }
        page.write(track.title && !isBlank(*track.title) ? std::string_view(*track.title)
                                                         : displayName(*track.file, scratch));
    }
}

}  // namespace playlist2html
