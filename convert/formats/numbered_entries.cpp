#include "numbered_entries.h"

#include "ascii_text.h"
#include "track_title.h"

#include <map>
#include <optional>
#include <string>

namespace playlist2html {
namespace {

// Numbers compare as numbers, so File01 is File1, however many digits.
struct ByNumber {
    bool operator()(const std::string& a, const std::string& b) const
    {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    }
};

struct Entry {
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
    if (word.empty() || !startsWithIgnoringCase(text, word)) {
        return false;
    }
    text.remove_prefix(word.size());
    return true;
}

// Takes the digits from the front of `text`, as a number without leading
// zeros; false when there are none.
bool takeNumber(std::string_view& text, std::string& number)
{
    const std::size_t digits = std::min(text.size(), text.find_first_not_of("0123456789"));
    if (digits == 0) {
        return false;
    }
    const std::string_view written = text.substr(0, digits);
    number = written.substr(std::min(written.find_first_not_of('0'), written.size() - 1));
    text.remove_prefix(digits);
    return true;
}

bool takeSeparator(std::string_view& text, char separator)
{
    if (text.empty() || text[0] != separator) {
        return false;
    }
    text.remove_prefix(1);
    return true;
}

// Takes the file or the title key; says which in `keyed`.
bool takeKey(std::string_view& text, const NumberedKeys& keys, KeyedLine& keyed)
{
    keyed.isFile = takeWord(text, keys.fileKey);
    return keyed.isFile || takeWord(text, keys.titleKey);
}

std::optional<KeyedLine> keyedLine(std::string_view line, const NumberedKeys& keys)
{
    line = withoutLeadingBlanks(line);
    KeyedLine keyed{};
    if (keys.shape == NumberedKeys::Shape::keyThenNumber) {
        if (!takeKey(line, keys, keyed) || !takeNumber(line, keyed.number)) {
            return std::nullopt;
        }
        line = withoutLeadingBlanks(line);
    } else if (!takeNumber(line, keyed.number) || !takeSeparator(line, keys.separator) || !takeKey(line, keys, keyed)) {
        return std::nullopt;
    }
    if (!takeSeparator(line, keys.separator)) {
        return std::nullopt;
    }
    keyed.value = line;
    return keyed;
}

// The header is known to stand in the first block; a saved stream's
// response header may come before it.
void skipThroughHeader(LineReader& lines, std::string_view header)
{
    std::string_view line;
    while (lines.next(line) && !equalsIgnoringCase(withoutBlanksAround(line), header)) {
    }
}

}  // namespace

void readNumberedEntries(LineReader& lines, PageWriter& page, const NumberedKeys& keys)
{
    skipThroughHeader(lines, keys.header);
    std::map<std::string, Entry, ByNumber> entries;
    std::string_view line;
    while (lines.next(line)) {
        if (auto keyed = keyedLine(line, keys)) {
            Entry& entry = entries[std::move(keyed->number)];
            (keyed->isFile ? entry.file : entry.title) = std::string(keyed->value);
        }
    }
    std::string scratch;
    for (const auto& [number, entry] : entries) {
        if (page.pageFailed()) {
            return;
        }
        if (!entry.file || isBlank(*entry.file)) {
            continue;
        }
        page.write(entry.title && !isBlank(*entry.title) ? std::string_view(*entry.title)
                                                         : displayName(*entry.file, scratch));
    }
}

}  // namespace playlist2html
