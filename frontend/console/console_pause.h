#pragma once

#include <string_view>

namespace playlist2html {

// Shows `prompt` and, when standard input is a
// terminal (a console on Windows), waits for one key press. Input that is
// not a terminal is left untouched for whatever reads it next. Runs no shell.
// Returns false when the prompt, or its line end, could not be written.
bool pauseConsole(std::string_view prompt);

}  // namespace playlist2html
