#pragma once

#include <filesystem>
#include <functional>
#include <system_error>

#ifndef _WIN32
#include <termios.h>
#endif

namespace playlist2html {

// From here on an interrupt (SIGINT, SIGTERM or SIGHUP; on Windows Ctrl-C,
// Ctrl-Break or the console window's close) first undoes what is under way,
// then ends the process as it would have ended it: a shell shows status 130
// after Ctrl-C. An interrupt is taken on a thread of its own, never in the
// middle of other code, and the steps below are whole to it: it comes before
// one or after it. A signal ignored when the program starts (as under nohup)
// stays ignored. Call it before any other thread is started.
void catchInterrupts();

// Runs `make`, which makes the file at `path` and returns the system's error
// when it made none; from then on an interrupt removes that file. One file
// at a time.
std::error_code madeRemovedOnInterrupt(const std::filesystem::path& path,
                                       const std::function<std::error_code()>& make);

// Runs `step`, which renames that file, copies it into its place or removes
// it, and returns the system's error when it did not; from then on an
// interrupt leaves the file alone.
std::error_code goneFromInterrupt(const std::function<std::error_code()>& step);

#ifndef _WIN32
// Standard input's terminal mode, which an interrupt puts back: kept before
// the mode is changed (putting back the mode in place changes nothing) and
// forgotten once it is back.
void restoreModeOnInterrupt(const termios& mode);
void forgetModeOnInterrupt();
#endif

}  // namespace playlist2html
