#pragma once

// The conversion as playlist2html(5) states it, written as plainly as it can
// be: the whole playlist in memory, read a byte at a time, one small function
// per rule, and nothing shared with the converter's own code. It is the truth
// the fast converter is held to: the differential fuzz target and the unit
// tests give both the same bytes and require the same page, echo and outcome,
// so a rule is changed here (and in the manual) first and the fast converter
// follows.

#include <string>
#include <string_view>

namespace reference {

// The outcomes a playlist held in memory can have: its bytes always arrive,
// and page and echo are strings, so only a playlist that is not one fails.
enum class Outcome { written, cannotRead };

struct Conversion {
    std::string page;
    std::string echo;  // each entry followed by "\n"
    Outcome outcome;
};

// Converts the bytes of a playlist file into the page titled `title` and the
// echo.
Conversion convert(std::string_view playlistFile, std::string_view title);

}  // namespace reference
