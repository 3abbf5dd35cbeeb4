#pragma once

// The conversion as playlist2html(5) states it, written as plainly as it can
// be: the whole playlist in memory, read a byte at a time, one small function
// per rule, and nothing shared with the converter's own code. It is the truth
// the fast converter is held to: the differential fuzz target and the unit
// tests give both the same bytes and require the same page, echo and outcome,
// so a rule is changed here (and in the manual) first and the fast converter
// follows.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace reference {

// The outcomes a playlist held in memory can have: its bytes always arrive,
// and page and echo are strings, so only a playlist that is not one, one in
// an encoding the host cannot read, or a library without the playlist asked
// for, fails.
enum class Outcome { written, cannotRead, codePageNotSupported, playlistNotFound };

// How the command line asks the playlist to be read.
struct Options {
    // The host's reading of the 8-bit encodings an XML document may declare:
    // the characters, in UTF-8, of bytes in the encoding of a name, or
    // nothing where the host reads no encoding of that name. Empty where a
    // code page was asked for: then no declaration is read.
    using DeclaredEncodings = std::function<std::optional<std::string>(std::string_view name, std::string_view bytes)>;
    DeclaredEncodings declaredEncodings = nullptr;
    // Of a file that holds several playlists, the one of this name (UTF-8,
    // or else Windows-1252); none: the first that gives an entry.
    std::optional<std::string> playlistName = std::nullopt;
};

struct Conversion {
    std::string page;
    std::string echo;  // each entry followed by "\n"
    Outcome outcome;
};

// Converts the bytes of a playlist file into the page titled `title` and the
// echo. An entry, or the title, that is not UTF-8 is read in Windows-1252.
Conversion convert(std::string_view playlistFile, std::string_view title, const Options& options = {});

}  // namespace reference
