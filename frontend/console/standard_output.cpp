#include "console/standard_output.h"

#include "console/console_blocks.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

namespace playlist2html {
namespace {

bool failed = false;
bool silenced = false;

bool noted(bool succeeded)
{
    failed = failed || !succeeded;
    return succeeded;
}

class StandardOutputBuffer : public std::streambuf {
protected:
    std::streamsize xsputn(const char* bytes, std::streamsize count) override
    {
        return writeStandardOutput({bytes, static_cast<std::size_t>(count)}) ? count : 0;
    }

    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        const char byte = traits_type::to_char_type(c);
        return writeStandardOutput({&byte, 1}) ? c : traits_type::eof();
    }

    int sync() override { return flushStandardOutput() ? 0 : -1; }
};

#ifdef _WIN32
bool writeConsoleBlocks(HANDLE console, std::wstring_view text)
{
    constexpr std::size_t block = 8192;  // what one console write takes on every Windows
    while (!text.empty()) {
        const auto wanted = static_cast<DWORD>(consoleBlockLength(text, block));
        DWORD written = 0;
        if (!WriteConsoleW(console, text.data(), wanted, &written, nullptr) || written == 0) {
            return false;
        }
        text.remove_prefix(written);
    }
    return true;
}
#endif

}  // namespace

void silenceStandardOutput()
{
    silenced = true;
}

bool writeStandardOutput(std::string_view bytes)
{
    if (silenced) {
        return true;
    }
    return noted(std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size());
}

bool flushStandardOutput()
{
    return noted(std::fflush(stdout) == 0);
}

#ifdef _WIN32
bool writeConsole(std::wstring_view text)
{
    // What stdio holds must come first.
    return flushStandardOutput() && noted(writeConsoleBlocks(GetStdHandle(STD_OUTPUT_HANDLE), text));
}

std::wstring consoleCharacters(std::string_view utf8)
{
    const int length = static_cast<int>(utf8.size());
    const int wideLength = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    if (wideLength <= 0) {
        return {};
    }
    std::wstring text(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, text.data(), wideLength);
    return text;
}
#endif

bool writeStandardError(std::string_view line)
{
#ifdef _WIN32
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(error, &mode)) {
        return writeConsoleBlocks(error, consoleCharacters(line));
    }
#endif
    return std::fwrite(line.data(), 1, line.size(), stderr) == line.size() && std::fflush(stderr) == 0;
}

std::streambuf& standardOutputBuffer()
{
    static StandardOutputBuffer buffer;
    return buffer;
}

bool finishStandardOutput()
{
    const bool flushed = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
    const bool closed = std::fclose(stdout) == 0;
    return !failed && flushed && closed;
}

}  // namespace playlist2html
