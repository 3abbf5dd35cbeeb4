#include "formats/numbered_entries.h"

#include "failure.h"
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
#include <optional>
#include <span>
#include <string>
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

// What a keyed line gives an entry.
enum class Kind : unsigned char { file, blankFile, title };

// The keyed lines, held until the end in the fewest bytes: every playlist
// is held whole, so what it costs beyond its own size is kept small. Each
// line is a record in one block, after the one before:
// - a byte: the kind, whether the value is held apart, and the count of the
//   number's digits when below 31 (31: the count follows);
// - the digits, without leading zeros;
// - the value's size, seven bits a byte, the last byte below 128, and its
//   bytes, or for a value held apart the address of its bytes.
// A value longer than the reads is held apart, in the line buffer it came
// in, which the reader hands over rather than have it copied.
class KeyedValues {
public:
    void add(Kind kind, std::string_view digits, std::string_view value)
    {
        addRecord(kind, digits, value, false);
    }

    // `block` holds `value`, which is held where it stands in it.
    void addApart(Kind kind, std::string_view digits, std::string_view value, GrowableBuffer block)
    {
        apart_.push_back(std::move(block));
        heldApart_ += value.size();
        addRecord(kind, digits, value, true);
    }

    // Writes an entry for each number whose last file is not blank: the
    // lines in the order of their numbers, and of one number as they came.
    void write(PageWriter& page)
    {
        if (inOrder_) {
            std::size_t at = 0;
            writeRuns(page, [&](Record& record) {
                if (at == used_) {
                    return false;
                }
                record = recordAt(at);
                at = record.end;
                return true;
            });
            return;
        }
        const std::vector<std::uint32_t> order = sortedRecords();
        std::size_t taken = 0;
        writeRuns(page, [&](Record& record) {
            if (taken == order.size()) {
                return false;
            }
            record = recordAt(order[taken++]);
            return true;
        });
    }

private:
    static constexpr unsigned char apartBit = 4;
    static constexpr unsigned digitsShift = 3;
    static constexpr std::size_t countFollows = 31;

    struct Record {
        Kind kind;
        std::string_view digits;
        std::string_view value;
        std::size_t end;  // where the record after it starts
    };

    // Writes an entry for each run of records with one number, the records
    // taken one after another by `next`, which is false after the last.
    template <typename Next>
    static void writeRuns(PageWriter& page, Next next)
    {
        Record record{};
        bool more = next(record);
        while (more && !page.pageFailed()) {
            const Number number(record.digits);
            std::string_view file;
            std::string_view title;
            bool fileIsBlank = true;
            bool titleGiven = false;
            do {
                if (record.kind == Kind::title) {
                    title = record.value;
                    titleGiven = true;
                } else {
                    file = record.value;
                    fileIsBlank = record.kind == Kind::blankFile;
                }
                more = next(record);
            } while (more && Number(record.digits) == number);
            if (!fileIsBlank) {
                page.write(titleGiven && !isBlank(title) ? title : file);
            }
        }
    }

    // The records' places in the order of their numbers, and of one number
    // as they came.
    std::vector<std::uint32_t> sortedRecords() const
    {
        std::vector<std::uint32_t> order;
        order.reserve(count_);
        for (std::size_t at = 0; at != used_; at = recordAt(at).end) {
            order.push_back(static_cast<std::uint32_t>(at));
        }
        std::sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) {
            const Number first(recordAt(a).digits);
            const Number second(recordAt(b).digits);
            return first < second || (first == second && a < b);
        });
        return order;
    }

    void addRecord(Kind kind, std::string_view digits, std::string_view value, bool apart)
    {
        const Number number(digits);
        inOrder_ = inOrder_ && (count_ == 0 || !(number < Number(lastDigits())));
        const std::size_t size = 1 + countSize(digits.size()) + digits.size() + countSize(value.size()) +
                                 (apart ? sizeof(const char*) : value.size());
        if (isTooLongToHold(used_ + size + heldApart_)) {
            throw Failure{FailureCode::cannotRead};
        }
        if (used_ + size > held_.capacity()) {
            // A quarter more at a time: realloc moves a large block's pages
            // rather than copy them, and the block is never much larger
            // than what it holds.
            held_.grow(std::max(used_ + size, held_.capacity() + held_.capacity() / 4));
        }
        char* at = held_.data() + used_;
        const std::size_t digitCount = std::min(digits.size(), countFollows);
        *at++ = static_cast<char>(static_cast<unsigned>(kind) | (apart ? apartBit : 0) | digitCount << digitsShift);
        if (digitCount == countFollows) {
            at = writeCount(at, digits.size());
        }
        lastDigits_ = static_cast<std::size_t>(at - held_.data());
        at = std::copy(digits.begin(), digits.end(), at);
        at = writeCount(at, value.size());
        if (apart) {
            const char* const address = value.data();
            std::memcpy(at, &address, sizeof address);
            at += sizeof address;
        } else {
            at = std::copy(value.begin(), value.end(), at);
        }
        lastDigitCount_ = digits.size();
        used_ = static_cast<std::size_t>(at - held_.data());
        ++count_;
    }

    std::string_view lastDigits() const { return {held_.data() + lastDigits_, lastDigitCount_}; }

    static std::size_t countSize(std::size_t count)
    {
        std::size_t size = 1;
        for (; count >= 128; count >>= 7) {
            ++size;
        }
        return size;
    }

    static char* writeCount(char* at, std::size_t count)
    {
        for (; count >= 128; count >>= 7) {
            *at++ = static_cast<char>(0x80 | (count & 0x7F));
        }
        *at++ = static_cast<char>(count);
        return at;
    }

    static std::size_t readCount(const char*& at)
    {
        std::size_t count = 0;
        for (unsigned shift = 0;; shift += 7) {
            const auto byte = static_cast<unsigned char>(*at++);
            count |= static_cast<std::size_t>(byte & 0x7F) << shift;
            if (byte < 0x80) {
                return count;
            }
        }
    }

    Record recordAt(std::size_t offset) const
    {
        const char* at = held_.data() + offset;
        const auto head = static_cast<unsigned char>(*at++);
        std::size_t digitCount = head >> digitsShift;
        if (digitCount == countFollows) {
            digitCount = readCount(at);
        }
        const std::string_view digits(at, digitCount);
        at += digitCount;
        const std::size_t valueSize = readCount(at);
        const char* value = at;
        if ((head & apartBit) != 0) {
            std::memcpy(&value, at, sizeof value);
            at += sizeof value;
        } else {
            at += valueSize;
        }
        return {static_cast<Kind>(head & 3), digits, {value, valueSize}, static_cast<std::size_t>(at - held_.data())};
    }

    GrowableBuffer held_{4096};
    std::size_t used_ = 0;
    std::size_t count_ = 0;
    std::size_t lastDigits_ = 0;  // where the digits of the last record stand
    std::size_t lastDigitCount_ = 0;
    bool inOrder_ = true;
    std::vector<GrowableBuffer> apart_;
    std::size_t heldApart_ = 0;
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
        if (!readKeyedLine(line.data(), end, keys, keyed)) {
            continue;
        }
        const std::string_view digits(keyed.number, static_cast<std::size_t>(keyed.numberEnd - keyed.number));
        const std::string_view value(keyed.value, static_cast<std::size_t>(end - keyed.value));
        const Kind kind = !keyed.isFile ? Kind::title : isBlank(value) ? Kind::blankFile : Kind::file;
        if (value.size() < LineReader::chunkSize) {
            values.add(kind, digits, kind == Kind::file ? displayName(value, scratch) : value);
            continue;
        }
        // The number is copied before the line's buffer changes hands, which
        // then keeps only what the value needs.
        const std::string number(digits);
        GrowableBuffer block = lines.handOverLine();
        const auto valueAt = static_cast<std::size_t>(value.data() - block.data());
        block.keepFirst(valueAt + value.size());
        const std::span<char> bytes(block.data() + valueAt, value.size());
        const std::string_view held = kind == Kind::file ? displayName(bytes) : std::string_view(bytes.data(), bytes.size());
        values.addApart(kind, number, held, std::move(block));
    }
    values.write(page);
}

}  // namespace playlist2html
