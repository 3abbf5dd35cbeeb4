#include "numbered_entries.h"

#include "ascii_text.h"
#include "track_title.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace playlist2html {
namespace {

struct KeyedLine {
    bool isFile;
    std::string_view number;  // without leading zeros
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
bool takeNumber(std::string_view& text, std::string_view& number)
{
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        ++digits;
    }
    if (digits == 0) {
        return false;
    }
    std::size_t zeros = 0;
    while (zeros + 1 < digits && text[zeros] == '0') {
        ++zeros;
    }
    number = text.substr(zeros, digits - zeros);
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

// Holds the bytes of the values until the end in blocks that are never
// moved, so that a growing playlist is never copied whole.
class Arena {
public:
    char* allocate(std::size_t size)
    {
        if (size > left_) {
            addBlock(size);
        }
        char* const at = next_;
        next_ += size;
        left_ -= size;
        return at;
    }

private:
    static constexpr std::size_t blockSize = 1024 * 1024;

    void addBlock(std::size_t size)
    {
        const std::size_t capacity = std::max(size, blockSize);
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(capacity));
        next_ = blocks_.back().get();
        left_ = capacity;
    }

    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;
    std::size_t left_ = 0;
};

// Every keyed line, in the order of the numbers once sorted. A file is held
// as its display name, which is all an entry can show of it and shorter
// than the path.
class KeyedValues {
public:
    void add(const KeyedLine& keyed, std::string& scratch)
    {
        Kind kind = Kind::title;
        std::string_view value = keyed.value;
        if (keyed.isFile) {
            kind = isBlank(value) ? Kind::blankFile : Kind::file;
            value = kind == Kind::file ? displayName(value, scratch) : value.substr(0, 0);
        }
        char* const digits = arena_.allocate(keyed.number.size() + value.size());
        std::memcpy(digits, keyed.number.data(), keyed.number.size());
        std::memcpy(digits + keyed.number.size(), value.data(), value.size());
        const Record record{digits, static_cast<std::uint32_t>(keyed.number.size()),
                            static_cast<std::uint32_t>(value.size()), kind};
        inOrder_ = inOrder_ && (records_.empty() || !precedes(record, records_.back()));
        records_.push_back(record);
    }

    // Writes an entry for each number whose last file is not blank.
    void write(PageWriter& page)
    {
        if (!inOrder_) {
            std::stable_sort(records_.begin(), records_.end(), precedes);
        }
        for (auto first = records_.begin(); first != records_.end() && !page.pageFailed();) {
            const Record* file = nullptr;
            const Record* title = nullptr;
            auto next = first;
            for (; next != records_.end() && !precedes(*first, *next); ++next) {
                (next->kind == Kind::title ? title : file) = &*next;
            }
            if (file != nullptr && file->kind == Kind::file) {
                page.write(title != nullptr && !isBlank(valueOf(*title)) ? valueOf(*title) : valueOf(*file));
            }
            first = next;
        }
    }

private:
    enum class Kind : std::uint8_t { title, file, blankFile };

    // A line is shorter than 1 GiB, and so is its value.
    struct Record {
        const char* digits;  // the number's, then the value's bytes
        std::uint32_t digitCount;
        std::uint32_t valueSize : 30;
        Kind kind : 2;
    };

    // Numbers compare as numbers, so File01 is File1, however many digits.
    static bool precedes(const Record& a, const Record& b)
    {
        if (a.digitCount != b.digitCount) {
            return a.digitCount < b.digitCount;
        }
        // Numbers are short: a call of memcmp would cost more than comparing.
        for (std::uint32_t i = 0; i < a.digitCount; ++i) {
            if (a.digits[i] != b.digits[i]) {
                return a.digits[i] < b.digits[i];
            }
        }
        return false;
    }

    static std::string_view valueOf(const Record& record)
    {
        return std::string_view(record.digits + record.digitCount, record.valueSize);
    }

    Arena arena_;
    std::vector<Record> records_;
    bool inOrder_ = true;
};

}  // namespace

// Files list their entries in any order and may give a key twice, so every
// entry waits for the end.
void readNumberedEntries(LineReader& lines, PageWriter& page, const NumberedKeys& keys)
{
    skipThroughHeader(lines, keys.header);
    KeyedValues values;
    std::string scratch;
    std::string_view line;
    while (lines.next(line)) {
        if (const auto keyed = keyedLine(line, keys)) {
            values.add(*keyed, scratch);
        }
    }
    values.write(page);
}

}  // namespace playlist2html
