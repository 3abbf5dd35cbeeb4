#include "console/interrupt.h"

#include <mutex>
#include <optional>

#ifdef _WIN32
#include <windows.h>
#else
#include <array>
#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <thread>
#include <unistd.h>
#endif

namespace playlist2html {
namespace {

// What an interrupt undoes. Made once and never destroyed, as an interrupt
// may come while the program's statics are destroyed at its end.
struct Underway {
    std::mutex lock;
    std::optional<std::filesystem::path> file;  // made and not yet renamed or removed
#ifndef _WIN32
    std::optional<termios> mode;  // standard input's, before the pause changed it
#endif
};

Underway& underway()
{
    static Underway* const state = new Underway;
    return *state;
}

// Takes the lock for good, so that nothing under way changes between the
// undoing and the process's end.
void undoUnderway()
{
    Underway& state = underway();
    state.lock.lock();
    if (state.file) {
        std::error_code gone;
        std::filesystem::remove(*state.file, gone);
    }
#ifndef _WIN32
    if (state.mode) {
        tcsetattr(STDIN_FILENO, TCSANOW, &*state.mode);
    }
#endif
}

#ifdef _WIN32

// Every console event ends the process, with the status the system's own
// handler gives it, and at once, as a signal's default action does: nothing
// more is flushed or written. (Wine's own handler ends with status 0, which
// would tell a script that the page was written.)
BOOL WINAPI onConsoleEvent(DWORD)
{
    undoUnderway();
    TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
    return TRUE;
}

#else

constexpr std::array interrupts{SIGINT, SIGTERM, SIGHUP};

// The interrupts that end the process as it starts: neither ignored nor
// blocked by whoever started it.
sigset_t interruptsThatEnd()
{
    sigset_t blocked;
    pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
    sigset_t ending;
    sigemptyset(&ending);
    for (const int number : interrupts) {
        struct sigaction action {};
        if (sigaction(number, nullptr, &action) == 0 && action.sa_handler != SIG_IGN &&
            sigismember(&blocked, number) == 0) {
            sigaddset(&ending, number);
        }
    }
    return ending;
}

bool noneIn(const sigset_t& signals)
{
    for (const int number : interrupts) {
        if (sigismember(&signals, number) == 1) {
            return false;
        }
    }
    return true;
}

// The signal again, with its default action, on the only thread that takes it.
[[noreturn]] void endAs(int number)
{
    std::signal(number, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, number);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(number);
    std::_Exit(128 + number);  // what a shell shows for it, should the signal not end the process
}

#endif

}  // namespace

#ifdef _WIN32

void catchInterrupts()
{
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

#else

// The interrupts are blocked on every thread (the threads started later
// inherit it) and waited for on one of their own.
void catchInterrupts()
{
    const sigset_t ending = interruptsThatEnd();
    if (noneIn(ending)) {
        return;
    }
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);
    try {
        std::thread([ending] {
            int number = 0;
            while (sigwait(&ending, &number) != 0) {
            }
            undoUnderway();
            endAs(number);
        }).detach();
    } catch (const std::system_error&) {
        // Without the thread the interrupts end the process at once, as before.
        pthread_sigmask(SIG_UNBLOCK, &ending, nullptr);
    }
}

void restoreModeOnInterrupt(const termios& mode)
{
    const std::lock_guard held(underway().lock);
    underway().mode = mode;
}

void forgetModeOnInterrupt()
{
    const std::lock_guard held(underway().lock);
    underway().mode.reset();
}

#endif

std::error_code madeRemovedOnInterrupt(const std::filesystem::path& path,
                                       const std::function<std::error_code()>& make)
{
    const std::lock_guard held(underway().lock);
    const std::error_code notMade = make();
    if (!notMade) {
        underway().file = path;
    }
    return notMade;
}

std::error_code goneFromInterrupt(const std::function<std::error_code()>& step)
{
    const std::lock_guard held(underway().lock);
    const std::error_code notDone = step();
    if (!notDone) {
        underway().file.reset();
    }
    return notDone;
}

}  // namespace playlist2html
