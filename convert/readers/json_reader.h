#pragma once

#include "io/byte_sources.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace playlist2html {

// What a JSON text holds, in the order a streaming reader meets it; no value
// is held for later, so memory is bounded by one token, not by the text.
// Each returns whether reading is to go on.
class JsonEvents {
public:
    virtual ~JsonEvents() = default;

    virtual bool startObject() = 0;
    // The key of the object's member whose value comes next. `name` is the
    // reader's to reuse once this returns: take it by swapping.
    virtual bool key(std::string& name) = 0;
    virtual bool endObject() = 0;
    virtual bool startArray() = 0;
    virtual bool endArray() = 0;
    // A string, decoded to UTF-8; `text` is the reader's, as `name` is.
    virtual bool string(std::string& text) = 0;
    // A number, true, false or null.
    virtual bool otherValue() = 0;
};

// How a reading ended: the text read to its end and well-formed, stopped by
// an event, or not well-formed (or not read whole: a read failure).
struct JsonEnd {
    enum Kind { whole, stopped, broken };
    Kind kind;
    // Where a text not well-formed showed it: the byte counted from 1, or
    // one past the last where the text ended too soon.
    std::uint64_t position = 0;
};

// Reads `text` as one JSON value, as nlohmann JSON reads it (a UTF-8
// byte-order mark may come first, strings are UTF-8, only white space
// follows the value), calling `events`. A Ctrl-Z ends the data, as in every
// playlist. The library holds the bytes since the last string or number
// twice: half of what a reader may hold of them raises cannotRead.
JsonEnd readJson(ByteSource& text, JsonEvents& events);

// The same over bytes held in memory, such as the first block of a text.
JsonEnd readJson(std::string_view text, JsonEvents& events);

}  // namespace playlist2html
