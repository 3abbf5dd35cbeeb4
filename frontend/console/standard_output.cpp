#include "console/standard_output.h"

#include "console/console_blocks.h"

#include <cerrno>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

namespace playlist2html {
namespace {

bool silenced = false;

// The error stdio left in errno, which every C runtime sets on a failed
// write; an I/O error where it left none.
std::error_code stdioError()
{
    const int error = errno != 0 ? errno : EIO;
    return std::error_code(error, std::generic_category());
}

class StandardOutputBuffer final : public WriteThroughBuffer {
protected:
    std::error_code writeBytes(std::string_view bytes) override { return writeStandardOutput(bytes); }
    std::error_code flushBytes() override { return flushStandardOutput(); }
};

#ifdef _WIN32
std::error_code writeConsoleBlocks(HANDLE console, std::wstring_view text)
{
    constexpr std::size_t block = 8192;  // what one console write takes on every Windows
    while (!text.empty()) {
        const auto wanted = static_cast<DWORD>(consoleBlockLength(text, block));
        DWORD written = 0;
        if (!WriteConsoleW(console, text.data(), wanted, &written, nullptr)) {
            return std::error_code(static_cast<int>(GetLastError()), std::system_category());
        }
        if (written == 0) {
            return std::make_error_code(std::errc::io_error);
        }
        text.remove_prefix(written);
    }
    return {};
}
#endif

}  // namespace

void silenceStandardOutput()
{
    silenced = true;
}

std::error_code writeStandardOutput(std::string_view bytes)
{
    if (silenced) {
        return {};
    }
    errno = 0;
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() ? std::error_code() : stdioError();
}

std::error_code flushStandardOutput()
{
    errno = 0;
    return std::fflush(stdout) == 0 ? std::error_code() : stdioError();
}

#ifdef _WIN32
std::error_code writeConsole(std::wstring_view text)
{
    // What stdio holds must come first.
    if (const std::error_code error = flushStandardOutput()) {
        return error;
    }
    return writeConsoleBlocks(GetStdHandle(STD_OUTPUT_HANDLE), text);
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

std::error_code writeStandardError(std::string_view line)
{
#ifdef _WIN32
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(error, &mode)) {
        return writeConsoleBlocks(error, consoleCharacters(line));
    }
#endif
    errno = 0;
    const bool written = std::fwrite(line.data(), 1, line.size(), stderr) == line.size() && std::fflush(stderr) == 0;
    return written ? std::error_code() : stdioError();
}

WriteThroughBuffer& standardOutputBuffer()
{
    static StandardOutputBuffer buffer;
    return buffer;
}

bool finishStandardOutput()
{
    const bool flushed = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
    const bool closed = std::fclose(stdout) == 0;
    return flushed && closed;
}

}  // namespace playlist2html
