#pragma once

namespace playlist2html {

// Shows "Press any key to continue . . . " and, when standard input is a
// terminal (a console on Windows), waits for one key press. Input that is
// not a terminal is left untouched for whatever reads it next. Runs no shell.
void pauseConsole();

}  // namespace playlist2html
