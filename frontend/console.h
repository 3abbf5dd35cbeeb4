#pragma once

namespace playlist2html {

// A closed pipe on standard output must end in a reported failure, not kill
// the process before the page is complete.
void keepRunningWhenOutputCloses();

// Shows "Press any key to continue . . . " and waits: for one key press when
// standard input is a terminal, otherwise for one byte of standard input or
// its end. Runs no shell.
void pauseConsole();

}  // namespace playlist2html
