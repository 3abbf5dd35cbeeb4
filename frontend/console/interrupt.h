#pragma once

#include <filesystem>
#include <functional>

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

// Runs `make`, which makes the file at `path` and says whether it did; from
// then on an interrupt removes that file. One file at a time.
bool madeRemovedOnInterrupt(const std::filesystem::path& path, const std::function<bool()>& make);

// Runs `step`, which renames that file, copies it into its place or removes
// it, and says whether it did; from then on an interrupt leaves it alone.
bool goneFromInterrupt(const std::function<bool()>& step);

#ifndef _WIN32
// Standard input's terminal mode, which an interrupt puts back: kept before
// the mode is changed (putting back the mode in place changes nothing) and
// forgotten once it is back.
void restoreModeOnInterrupt(const termios& mode);
void forgetModeOnInterrupt();
#endif

}  // namespace playlist2html
