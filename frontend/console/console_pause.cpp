#include "console/console_pause.h"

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

void waitForKey()
{
    if (!isatty(STDIN_FILENO)) {
        return;
    }
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0) {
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

bool pauseConsole(std::string_view prompt)
{
    const std::error_code notShown = writeStandardOutput(prompt);
    const std::error_code notFlushed = flushStandardOutput();
    waitForKey();
    const std::error_code lineNotEnded = writeStandardOutput("\n");
    return !notShown && !notFlushed && !lineNotEnded;
}

}  // namespace playlist2html
