#include "console/echo_output.h"

#include "console/standard_output.h"

#include <string>
#include <string_view>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <unistd.h>
#endif

namespace playlist2html {
namespace {

// Control characters other than TAB: C0, DEL and C1. A playlist from a
// stranger could otherwise retitle the terminal, clear it, or worse.
constexpr bool isControl(char32_t c)
{
    return (c < 0x20 && c != '\t') || (c >= 0x7F && c <= 0x9F);
}

constexpr char shownForControl = '?';

#ifdef _WIN32

bool outputIsTerminal()
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

// A title, which the conversion hands over in UTF-8, as the console shows
// it: as its letters, each control character shown as '?'.
std::wstring consoleText(std::string_view title)
{
    std::wstring text = consoleCharacters(title);
    for (wchar_t& c : text) {
        if (isControl(c)) {
            c = static_cast<wchar_t>(shownForControl);
        }
    }
    return text;
}

// Gathers the lines as console text, so that they are written in blocks.
std::error_code showLines(std::string_view lines)
{
    std::wstring text;
    for (std::size_t lineEnd; (lineEnd = lines.find('\n')) != std::string_view::npos;) {
        text += consoleText(lines.substr(0, lineEnd));
        text += L"\r\n";
        lines.remove_prefix(lineEnd + 1);
    }
    text += consoleText(lines);
    return writeConsole(text);
}

// Hands the echo on a line at a time: how a title reads (UTF-8 or the ANSI
// code page) is told from all of it.
class ConsoleView final : public WriteThroughBuffer {
protected:
    std::error_code writeBytes(std::string_view bytes) override
    {
        // Only the bytes just come are searched: the pending ones hold no
        // line end, and searching them again made a long title quadratic.
        const std::size_t lastNew = bytes.rfind('\n');
        pending_.append(bytes);
        if (lastNew == std::string_view::npos) {
            return {};
        }
        const std::size_t lastLineEnd = pending_.size() - bytes.size() + lastNew;
        const std::error_code error = showLines(std::string_view(pending_).substr(0, lastLineEnd + 1));
        pending_.erase(0, lastLineEnd + 1);
        return error;
    }

    std::error_code flushBytes() override
    {
        const std::error_code error = pending_.empty() ? std::error_code() : showLines(pending_);
        pending_.clear();
        return error;
    }

private:
    std::string pending_;  // the start of a line not yet ended
};

using View = ConsoleView;

#else

bool outputIsTerminal()
{
    return isatty(STDOUT_FILENO) != 0;
}

// Shows the echo as it comes, each piece as the terminal may see it: a
// control character becomes '?'. C1 controls count only where they come as
// UTF-8 (C2 80 to C2 9F): a lone byte 0x80 to 0x9F is no control to a UTF-8
// terminal. So only a C2 at the end of a piece waits for the next byte.
class PieceView final : public WriteThroughBuffer {
protected:
    std::error_code writeBytes(std::string_view piece) override
    {
        shown_.resize(piece.size() + 1);
        std::size_t to = 0;
        std::size_t i = 0;
        if (leadHeld_ && !piece.empty()) {
            leadHeld_ = false;
            if (isC1Continuation(piece[0])) {
                shown_[to++] = shownForControl;
                ++i;
            } else {
                shown_[to++] = c1Lead;
            }
        }
        for (; i < piece.size(); ++i) {
            const char byte = piece[i];
            if (static_cast<unsigned char>(byte) >= 0x20 && byte != '\x7F' && byte != c1Lead) {
                shown_[to++] = byte;  // most bytes, told by one test
            } else if (byte == c1Lead && i + 1 == piece.size()) {
                leadHeld_ = true;
            } else if (byte == c1Lead && isC1Continuation(piece[i + 1])) {
                shown_[to++] = shownForControl;
                ++i;
            } else {
                shown_[to++] = byte != '\n' && isControl(static_cast<unsigned char>(byte)) ? shownForControl : byte;
            }
        }
        return writeStandardOutput(std::string_view(shown_).substr(0, to));
    }

    std::error_code flushBytes() override
    {
        const std::error_code error = leadHeld_ ? writeStandardOutput(std::string_view(&c1Lead, 1)) : std::error_code();
        leadHeld_ = false;
        return error ? error : flushStandardOutput();
    }

private:
    static constexpr char c1Lead = '\xC2';

    static bool isC1Continuation(char byte)
    {
        const auto value = static_cast<unsigned char>(byte);
        return value >= 0x80 && isControl(value);
    }

    std::string shown_;      // the last piece as shown, its room kept
    bool leadHeld_ = false;  // a C2 ended the last piece
};

using View = PieceView;

#endif

}  // namespace

void keepRunningWhenOutputCloses()
{
#ifndef _WIN32
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

WriteThroughBuffer& echoOutput()
{
    if (!outputIsTerminal()) {
        return standardOutputBuffer();
    }
    static View view;
    return view;
}

}  // namespace playlist2html
