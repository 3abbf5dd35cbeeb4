#include "readers/json_reader.h"

#include "failure.h"
#include "io/growable_buffer.h"
#include "io/input_buffer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>

namespace playlist2html {
namespace {

using Json = nlohmann::json;

constexpr std::size_t chunkSize = 256 * 1024;

// The text's bytes as the library reads them, a chunk at a time, up to a
// Ctrl-Z. The library holds the bytes since the start of the last string or
// number it read (its own text, then white space and punctuation), for its
// messages, and a string's text once more: it is never handed the byte that
// would make the bytes since the end of the last string or number half of
// what a reader may hold, so that it holds no more than that (see
// isTooLongToHold).
class JsonBytes {
public:
    explicit JsonBytes(std::string_view held) { take(held); }
    explicit JsonBytes(ByteSource& source) : buffer_(std::in_place, source, chunkSize, "JSON") {}

    // Whether a byte is left, handing out more of the chunk, or reading the
    // next, when those handed out are done. Raises cannotRead where the
    // library would hold too much.
    bool more() { return next_ != end_ || handOutMore(); }
    char current() const { return *next_; }
    void advance() { ++next_; }

    // A string or a number ended.
    void tokenEnded() { tokenEnd_ = readBefore_ + static_cast<std::uint64_t>(next_ - chunk_); }
    bool failed() const { return buffer_ && buffer_->failed(); }

private:
    bool handOutMore()
    {
        if (end_ == chunkEnd_ && !readChunk()) {
            return false;
        }
        const std::uint64_t sinceToken = readBefore_ + static_cast<std::uint64_t>(end_ - chunk_) - tokenEnd_;
        if (isTooLongToHold(static_cast<std::size_t>(2 * (sinceToken + 1)))) {
            throw Failure{FailureCode::cannotRead};
        }
        end_ += std::min(static_cast<std::uint64_t>(chunkEnd_ - end_), longestHeld / 2 - sinceToken);
        return true;
    }

    bool readChunk()
    {
        if (!buffer_ || ended_) {
            return false;
        }
        readBefore_ += static_cast<std::uint64_t>(chunkEnd_ - chunk_);
        const std::size_t from = buffer_->refill(buffer_->end());
        ended_ = buffer_->exhausted();
        take(std::string_view(buffer_->data() + from, buffer_->end() - from));
        return chunkEnd_ != chunk_;
    }

    // The chunk's bytes, none of them handed out yet.
    void take(std::string_view chunk)
    {
        const std::size_t endOfText = chunk.find(endOfData);
        ended_ = ended_ || endOfText != std::string_view::npos;
        chunk = chunk.substr(0, endOfText);
        chunk_ = next_ = end_ = chunk.data();
        chunkEnd_ = chunk.data() + chunk.size();
    }

    std::optional<InputBuffer> buffer_;
    const char* chunk_ = nullptr;
    const char* next_ = nullptr;      // the next byte the library reads
    const char* end_ = nullptr;       // one past the last handed out
    const char* chunkEnd_ = nullptr;  // one past the chunk's last
    std::uint64_t readBefore_ = 0;    // the bytes of the chunks before the one held
    std::uint64_t tokenEnd_ = 0;
    bool ended_ = false;
};

// The library's input: an input iterator over JsonBytes, which it only ever
// compares with its end.
class JsonByteIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = char;

    explicit JsonByteIterator(JsonBytes& bytes) : bytes_(&bytes) {}

    char operator*() const { return bytes_->current(); }
    JsonByteIterator& operator++()
    {
        bytes_->advance();
        return *this;
    }
    JsonByteIterator operator++(int)
    {
        JsonByteIterator before = *this;
        bytes_->advance();
        return before;
    }
    bool operator==(const JsonByteIterator&) const { return !bytes_->more(); }

private:
    JsonBytes* bytes_;
};

// The library's events handed on, with where a text not well-formed showed
// it, and the end of each string and number told to the bytes.
class Sax final : public nlohmann::json_sax<Json> {
public:
    Sax(JsonEvents& events, JsonBytes& bytes) : events_(events), bytes_(bytes) {}

    bool null() override { return events_.otherValue(); }
    bool boolean(bool) override { return events_.otherValue(); }
    bool number_integer(number_integer_t) override { return number(); }
    bool number_unsigned(number_unsigned_t) override { return number(); }
    bool number_float(number_float_t, const string_t&) override { return number(); }
    bool string(string_t& text) override
    {
        bytes_.tokenEnded();
        return events_.string(text);
    }
    bool binary(binary_t&) override { return events_.otherValue(); }
    bool start_object(std::size_t) override { return events_.startObject(); }
    bool key(string_t& name) override
    {
        bytes_.tokenEnded();
        return events_.key(name);
    }
    bool end_object() override { return events_.endObject(); }
    bool start_array(std::size_t) override { return events_.startArray(); }
    bool end_array() override { return events_.endArray(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override
    {
        brokenAt_ = position;
        return false;
    }

    std::optional<std::uint64_t> brokenAt() const { return brokenAt_; }

private:
    bool number()
    {
        bytes_.tokenEnded();
        return events_.otherValue();
    }

    JsonEvents& events_;
    JsonBytes& bytes_;
    std::optional<std::uint64_t> brokenAt_;
};

JsonEnd read(JsonBytes& bytes, JsonEvents& events)
{
    Sax sax(events, bytes);
    const bool whole = Json::sax_parse(JsonByteIterator(bytes), JsonByteIterator(bytes), &sax);
    if (sax.brokenAt() || bytes.failed()) {
        return {JsonEnd::broken, sax.brokenAt().value_or(0)};
    }
    return {whole ? JsonEnd::whole : JsonEnd::stopped};
}

}  // namespace

JsonEnd readJson(ByteSource& text, JsonEvents& events)
{
    JsonBytes bytes(text);
    return read(bytes, events);
}

JsonEnd readJson(std::string_view text, JsonEvents& events)
{
    JsonBytes bytes(text);
    return read(bytes, events);
}

}  // namespace playlist2html
