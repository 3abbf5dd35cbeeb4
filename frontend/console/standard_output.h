#pragma once

#include <streambuf>
#include <string>
#include <string_view>

namespace playlist2html {

// Every byte the program writes to standard output (echo, messages, the
// pause's prompt and line end) goes through here, so that no failed write
// goes unnoticed: a failure is remembered until finishStandardOutput.

// Writes `bytes`; on Windows a redirected "\n" becomes "\r\n", as the
// console's text mode has it. Returns false when the write failed.
bool writeStandardOutput(std::string_view bytes);

// Drops every later byte, where standard output is the playlist itself.
void silenceStandardOutput();

// Hands on what is held, so that it is shown before the program waits.
bool flushStandardOutput();

#ifdef _WIN32
// Writes `text` to the console as characters, in blocks it takes whole.
bool writeConsole(std::wstring_view text);

// UTF-8 as the console's characters; nothing for bytes that are not UTF-8.
std::wstring consoleCharacters(std::string_view utf8);
#endif

// Writes `line`, UTF-8, to standard error: a Windows console shows it as its
// letters. Returns false when the write failed. Standard output's failures
// are not counted with it.
bool writeStandardError(std::string_view line);

// writeStandardOutput as a stream buffer, for the echo.
std::streambuf& standardOutputBuffer();

// Flushes and closes standard output, as careful tools do before they exit.
// Returns false when that, or any write before, failed.
bool finishStandardOutput();

}  // namespace playlist2html
