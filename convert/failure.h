#pragma once

#include <cstdint>
#include <string>
#include <system_error>

namespace playlist2html {

// What kind of failure ended a conversion; each has its one message.
enum class FailureCode : int {
    cannotOpen = 1,  // a file cannot be opened, or the page would overwrite the playlist
    cannotRead = 2,
    cannotWrite = 3,
    playlistNotFound = 4,  // a file of several playlists has none of the name asked for
    codePageNotSupported = 5,  // the code page asked for, or an XML document's encoding, the host cannot read
};

// Why a conversion failed, raised as an exception and handed between threads
// as a value. The code chooses the fixed message; the rest tells a user who
// asks which file and why.
struct Failure {
    FailureCode code{};
    // The file, as the user named it; empty for standard output, and in a
    // failure the conversion raises until its owner names the playlist.
    std::string path{};
    // The system's error, where one caused the failure.
    std::error_code error{};
    // What was wrong, in words, where the system's error does not say it:
    // "</titl> does not close <title>".
    std::string cause{};
    // Where in the playlist a read failure came, counted from 1; 0 where it
    // is not known. The line and column are of the text (a column counts
    // characters, each byte one in a line that is not UTF-8); the byte is
    // the file's, given where the lines are not counted.
    std::uint64_t line = 0;
    std::uint64_t column = 0;
    std::uint64_t byte = 0;
};

}  // namespace playlist2html
