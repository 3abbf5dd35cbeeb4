#include "console.h"

#include <iostream>

#ifdef _WIN32
#include <conio.h>
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <termios.h>
#include <unistd.h>
#endif

namespace playlist2html {
namespace {

#ifdef _WIN32

void readOneByte()
{
    char byte = 0;
    (void)_read(0, &byte, 1);
}

// _isatty is true for the NUL device too; only a console has a console mode.
bool inputIsConsole()
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

void waitForKey()
{
    if (!inputIsConsole()) {
        readOneByte();
        return;
    }
    // Arrow and function keys arrive as two codes; both belong to one press.
    const int code = _getch();
    if (code == 0 || code == 0xE0) {
        (void)_getch();
    }
}

#else

// Reads a single byte, not a buffer, so that input meant for whatever runs
// next is left in place.
void readOneByte()
{
    char byte = 0;
    while (read(STDIN_FILENO, &byte, 1) < 0 && errno == EINTR) {
    }
}

void waitForKey()
{
    termios saved{};
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved) != 0) {
        readOneByte();
        return;
    }
    // One key without Enter and without echo. Ctrl-C counts as a key too, so
    // the terminal's mode is always restored.
    termios oneKey = saved;
    oneKey.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
    oneKey.c_cc[VMIN] = 1;
    oneKey.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &oneKey) != 0) {
        readOneByte();
        return;
    }
    readOneByte();
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

#endif

}  // namespace

void keepRunningWhenOutputCloses()
{
#ifndef _WIN32
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

void pauseConsole()
{
    std::cout << "Press any key to continue . . . " << std::flush;
    waitForKey();
    std::cout << '\n' << std::flush;
}

}  // namespace playlist2html
