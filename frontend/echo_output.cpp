#include "echo_output.h"

#include "standard_output.h"

#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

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

std::wstring decoded(std::string_view title)
{
    const int length = static_cast<int>(title.size());
    const int wideLength = MultiByteToWideChar(CP_UTF8, 0, title.data(), length, nullptr, 0);
    if (wideLength <= 0) {
        return {};
    }
    std::wstring text(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, title.data(), length, text.data(), wideLength);
    return text;
}

// A title, which the conversion hands over in UTF-8, as the console shows
// it: as its letters, each control character shown as '?'.
std::wstring consoleText(std::string_view title)
{
    std::wstring text = decoded(title);
    for (wchar_t& c : text) {
        if (isControl(c)) {
            c = static_cast<wchar_t>(shownForControl);
        }
    }
    return text;
}

// Gathers the lines as console text, so that they are written in blocks.
bool showLines(std::string_view lines)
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

bool flushShownLines()
{
    return true;
}

#else

bool outputIsTerminal()
{
    return isatty(STDOUT_FILENO) != 0;
}

// The bytes of `lines` as the terminal may see them. C1 controls count only
// where they come as UTF-8 (C2 80 to C2 9F): a lone byte 0x80 to 0x9F is no
// control to a UTF-8 terminal.
std::string safeForTerminal(std::string_view lines)
{
    std::string shown;
    shown.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto byte = static_cast<unsigned char>(lines[i]);
        const auto next = i + 1 < lines.size() ? static_cast<unsigned char>(lines[i + 1]) : 0U;
        if (byte == 0xC2 && next >= 0x80 && isControl(next)) {
            shown += shownForControl;
            ++i;
        } else if (byte < 0x80 && byte != '\n' && isControl(byte)) {
            shown += shownForControl;
        } else {
            shown += static_cast<char>(byte);
        }
    }
    return shown;
}

bool showLines(std::string_view lines)
{
    return writeStandardOutput(safeForTerminal(lines));
}

bool flushShownLines()
{
    return flushStandardOutput();
}

#endif

// Hands the echo on a line at a time, so that each title is shown whole.
class TerminalView : public std::streambuf {
protected:
    std::streamsize xsputn(const char* bytes, std::streamsize count) override
    {
        pending_.append(bytes, static_cast<std::size_t>(count));
        const std::size_t lastLineEnd = pending_.rfind('\n');
        if (lastLineEnd == std::string::npos) {
            return count;
        }
        const bool shown = showLines(std::string_view(pending_).substr(0, lastLineEnd + 1));
        pending_.erase(0, lastLineEnd + 1);
        return shown ? count : 0;
    }

    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        const char byte = traits_type::to_char_type(c);
        return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
    }

    int sync() override
    {
        const bool shown = pending_.empty() || showLines(pending_);
        pending_.clear();
        return shown && flushShownLines() ? 0 : -1;
    }

private:
    std::string pending_;  // the start of a line not yet ended
};

}  // namespace

void keepRunningWhenOutputCloses()
{
#ifndef _WIN32
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

std::ostream& echoOutput()
{
    if (!outputIsTerminal()) {
        static std::ostream redirected(&standardOutputBuffer());
        return redirected;
    }
    static TerminalView view;
    static std::ostream echo(&view);
    return echo;
}

}  // namespace playlist2html
