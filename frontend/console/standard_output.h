#pragma once

#include "console/write_through_buffer.h"

#include <string>
#include <string_view>
#include <system_error>

namespace playlist2html {

// Every byte the program writes to standard output (echo, messages, the
// pause's prompt and line end) goes through here, so that no failed write
// goes unnoticed: each returns the system's error, or none when it went
// well.

// Writes `bytes`; on Windows a redirected "\n" becomes "\r\n", as the
// console's text mode has it.
std::error_code writeStandardOutput(std::string_view bytes);

// Drops every later byte, where standard output is the playlist itself.
void silenceStandardOutput();

// Hands on what is held, so that it is shown before the program waits.
std::error_code flushStandardOutput();

#ifdef _WIN32
// Writes `text` to the console as characters, in blocks it takes whole.
std::error_code writeConsole(std::wstring_view text);

// UTF-8 as the console's characters; nothing for bytes that are not UTF-8.
std::wstring consoleCharacters(std::string_view utf8);
#endif

// Writes `line`, UTF-8, to standard error: a Windows console shows it as its
// letters.
std::error_code writeStandardError(std::string_view line);

// writeStandardOutput as a stream buffer, for the echo.
WriteThroughBuffer& standardOutputBuffer();

// Flushes and closes standard output, as careful tools do before they exit.
// Returns false when that failed, or a write before it that stdio noted.
bool finishStandardOutput();

}  // namespace playlist2html
