#include "formats/numbered_entries.h"

#include "io/growable_buffer.h"
#include "page/page_writer.h"
#include "readers/line_reader.h"
#include "text/ascii_text.h"
#include "text/display_name.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

namespace playlist2html {
namespace {

// A line that gives a file or a title. Its parts are kept as pointers, not
// string views: the line is taken apart in registers, and a view built
// from them and stored whole would be read back through the stack.
struct KeyedLine {
    bool isFile;
    const char* number;  // without leading zeros
    const char* numberEnd;
    const char* value;
};

// Takes `word` (small letters) from the front of [at, end) in any letter case.
bool takeWord(const char*& at, const char* end, std::string_view word)
{
    if (word.empty() || !startsWithIgnoringCase(std::string_view(at, end), word)) {
        return false;
    }
    at += word.size();
    return true;
}

// Takes the digits from the front of [at, end) as a number without leading
// zeros; false when there are none.
bool takeNumber(const char*& at, const char* end, KeyedLine& keyed)
{
    const char* digitsEnd = at;
    while (digitsEnd != end && *digitsEnd >= '0' && *digitsEnd <= '9') {
        ++digitsEnd;
    }
    if (digitsEnd == at) {
        return false;
    }
    while (at + 1 != digitsEnd && *at == '0') {
        ++at;
    }
    keyed.number = at;
    keyed.numberEnd = digitsEnd;
    at = digitsEnd;
    return true;
}

bool takeSeparator(const char*& at, const char* end, char separator)
{
    if (at == end || *at != separator) {
        return false;
    }
    ++at;
    return true;
}

// Takes the file or the title key; says which in `keyed`.
bool takeKey(const char*& at, const char* end, const NumberedKeys& keys, KeyedLine& keyed)
{
    keyed.isFile = takeWord(at, end, keys.fileKey);
    return keyed.isFile || takeWord(at, end, keys.titleKey);
}

// Whether [at, end) gives a file or a title, which `keyed` then holds; its
// value runs to `end`.
bool readKeyedLine(const char* at, const char* end, const NumberedKeys& keys, KeyedLine& keyed)
{
    at = withoutLeadingBlanks(std::string_view(at, end)).data();
    if (keys.shape == NumberedKeys::Shape::keyThenNumber) {
        if (!takeKey(at, end, keys, keyed) || !takeNumber(at, end, keyed)) {
            return false;
        }
        at = withoutLeadingBlanks(std::string_view(at, end)).data();
    } else if (!takeNumber(at, end, keyed) || !takeSeparator(at, end, keys.separator) ||
               !takeKey(at, end, keys, keyed)) {
        return false;
    }
    if (!takeSeparator(at, end, keys.separator)) {
        return false;
    }
    keyed.value = at;
    return true;
}

// The header is known to stand in the first block; a saved stream's
// response header may come before it.
void skipThroughHeader(LineReader& lines, std::string_view header)
{
    std::string_view line;
    while (lines.next(line) && !isHeaderLine(line, header)) {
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

// A list of trivially copyable records that grows with realloc, which can
// move a large block's pages rather than copy them.
template <typename Item>
class GrowingList {
    static_assert(std::is_trivially_copyable_v<Item>);

public:
    GrowingList() = default;
    GrowingList(const GrowingList&) = delete;
    GrowingList& operator=(const GrowingList&) = delete;
    ~GrowingList() { std::free(items_); }

    Item* begin() { return items_; }
    Item* end() { return items_ + size_; }
    bool empty() const { return size_ == 0; }
    Item& back() { return items_[size_ - 1]; }

    Item& push()
    {
        if (size_ == capacity_) {
            const std::size_t capacity = std::max<std::size_t>(2 * capacity_, 4096);
            auto* const larger = static_cast<Item*>(std::realloc(items_, capacity * sizeof(Item)));
            if (larger == nullptr) {
                throw std::bad_alloc();
            }
            items_ = larger;
            capacity_ = capacity;
        }
        return items_[size_++];
    }

private:
    Item* items_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// The keys of each number, in the order of the numbers once sorted: one
// record for each run of lines with the same number, which is all of an
// entry's lines in most files. A file is held as its display name, which
// is all an entry can show of it and shorter than the path.
class KeyedValues {
public:
    void add(const KeyedLine& keyed, const char* lineEnd, std::string& scratch)
    {
        const std::string_view digits(keyed.number, static_cast<std::size_t>(keyed.numberEnd - keyed.number));
        const Number number(digits);
        if (records_.empty() || numberOf(records_.back()) != number) {
            inOrder_ = inOrder_ && (records_.empty() || numberOf(records_.back()) < number);
            startRecord(digits);
        }
        Record& record = records_.back();
        const std::string_view value(keyed.value, static_cast<std::size_t>(lineEnd - keyed.value));
        if (keyed.isFile) {
            record.hasFile = true;
            record.fileIsBlank = isBlank(value);
            record.file = held(record.fileIsBlank ? value.substr(0, 0) : displayName(value, scratch), record.fileSize);
        } else {
            record.hasTitle = true;
            record.title = held(value, record.titleSize);
        }
    }

    // Writes an entry for each number whose last file is not blank.
    void write(PageWriter& page)
    {
        if (!inOrder_) {
            std::stable_sort(records_.begin(), records_.end(),
                             [](const Record& a, const Record& b) { return numberOf(a) < numberOf(b); });
        }
        for (Record* first = records_.begin(); first != records_.end() && !page.pageFailed();) {
            const Record* file = nullptr;
            const Record* title = nullptr;
            Record* next = first;
            for (; next != records_.end() && numberOf(*next) == numberOf(*first); ++next) {
                file = next->hasFile ? next : file;
                title = next->hasTitle ? next : title;
            }
            if (file != nullptr && !file->fileIsBlank) {
                page.write(title != nullptr && !isBlank(titleOf(*title)) ? titleOf(*title) : fileOf(*file));
            }
            first = next;
        }
    }

private:
    // A line is no longer than a reader holds, and so is each part of it.
    static_assert(longestHeld <= UINT32_MAX);
    struct Record {
        const char* digits;
        const char* file;
        const char* title;
        std::uint32_t digitCount;
        std::uint32_t fileSize;
        std::uint32_t titleSize;
        bool hasFile;
        bool fileIsBlank;
        bool hasTitle;
    };

    // Numbers compare as numbers, so File01 is File1, however many digits.
    class Number {
    public:
        explicit Number(std::string_view digits) : digits_(digits) {}

        friend bool operator==(Number a, Number b)
        {
            return a.digits_.size() == b.digits_.size() && a.differsAt(b) == a.digits_.size();
        }
        friend bool operator<(Number a, Number b)
        {
            if (a.digits_.size() != b.digits_.size()) {
                return a.digits_.size() < b.digits_.size();
            }
            const std::size_t at = a.differsAt(b);
            return at != a.digits_.size() && a.digits_[at] < b.digits_[at];
        }

    private:
        // Numbers are short: a call of memcmp would cost more than comparing.
        std::size_t differsAt(Number other) const
        {
            std::size_t at = 0;
            while (at != digits_.size() && digits_[at] == other.digits_[at]) {
                ++at;
            }
            return at;
        }

        std::string_view digits_;
    };

    static Number numberOf(const Record& record) { return Number({record.digits, record.digitCount}); }
    static std::string_view fileOf(const Record& record) { return {record.file, record.fileSize}; }
    static std::string_view titleOf(const Record& record) { return {record.title, record.titleSize}; }

    void startRecord(std::string_view digits)
    {
        Record& record = records_.push();
        record = Record{};
        record.digits = held(digits, record.digitCount);
    }

    const char* held(std::string_view bytes, std::uint32_t& size)
    {
        char* const at = arena_.allocate(bytes.size());
        std::memcpy(at, bytes.data(), bytes.size());
        size = static_cast<std::uint32_t>(bytes.size());
        return at;
    }

    Arena arena_;
    GrowingList<Record> records_;
    bool inOrder_ = true;
};

}  // namespace

// Files list their entries in any order and may give a key twice, so every
// entry waits for the end.
void readNumberedEntries(LineReader& lines, PageWriter& page, const NumberedKeys& keys)
{
    skipThroughHeader(lines, headerOf(keys.format));
    KeyedValues values;
    std::string scratch;
    std::string_view line;
    while (lines.next(line)) {
        const char* const end = line.data() + line.size();
        KeyedLine keyed;
        if (readKeyedLine(line.data(), end, keys, keyed)) {
            values.add(keyed, end, scratch);
        }
    }
    values.write(page);
}

}  // namespace playlist2html
