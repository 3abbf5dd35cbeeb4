#include "console/console_pause.h"

#include "console/interrupt.h"
#include "console/standard_output.h"

#ifdef _WIN32
#include <conio.h>
#include <windows.h>
#else
#include <cerrno>
#include <termios.h>
#include <unistd.h>
#endif

namespace playlist2html {
namespace {

#ifdef _WIN32

// _isatty is true for the NUL device too; only a console has a console mode.
bool inputIsConsole()
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

void waitForKey()
{
    if (!inputIsConsole()) {
        return;
    }
    // Arrow and function keys arrive as two codes; both belong to one press.
    const int code = _getch();
    if (code == 0 || code == 0xE0) {
        (void)_getch();
    }
}

#else

void readOneByte()
{
    char byte = 0;
    while (read(STDIN_FILENO, &byte, 1) < 0 && errno == EINTR) {
    }
}

// A job started with & is not in its terminal's foreground process group:
// changing the terminal's mode, or reading it, would stop it. A terminal
// that is not the process's own (tcgetpgrp fails) stops nothing.
bool inBackground()
{
    const pid_t foreground = tcgetpgrp(STDIN_FILENO);
    return foreground != -1 && foreground != getpgrp();
}

// The bytes that come with the first (the rest of an arrow key's escape
// sequence, a pasted text) belong to the same key press: they are read until
// the terminal stays quiet for a tenth of a second.
void readRestOfKey(termios mode)
{
    mode.c_cc[VMIN] = 0;
    mode.c_cc[VTIME] = 1;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &mode) != 0) {
        return;
    }
    char bytes[256];
    for (;;) {
        const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
        if (count == 0 || (count < 0 && errno != EINTR)) {
            return;
        }
    }
}

void waitForKey()
{
    if (!isatty(STDIN_FILENO) || inBackground()) {
        return;
    }
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0) {
        readOneByte();
        return;
    }
    // One key without Enter and without echo. Ctrl-C counts as a key too, so
    // the terminal's mode is always restored; a signal from elsewhere puts it
    // back as it ends the process.
    termios oneKey = saved;
    oneKey.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
    oneKey.c_cc[VMIN] = 1;
    oneKey.c_cc[VTIME] = 0;
    restoreModeOnInterrupt(saved);
    if (tcsetattr(STDIN_FILENO, TCSANOW, &oneKey) != 0) {
        forgetModeOnInterrupt();
        readOneByte();
        return;
    }
    readOneByte();
    readRestOfKey(oneKey);
    // What is still unread goes with the mode, so that nothing of the key
    // reaches the shell.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    forgetModeOnInterrupt();
}

#endif

}  // namespace

bool pauseConsole(std::string_view prompt)
{
    const std::error_code notShown = writeStandardOutput(prompt);
    const std::error_code notFlushed = flushStandardOutput();
    waitForKey();
    const std::error_code lineNotEnded = writeStandardOutput("\n");
    return !notShown && !notFlushed && !lineNotEnded;
}

}  // namespace playlist2html
