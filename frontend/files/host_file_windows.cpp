#include "files/host_file.h"

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include <windows.h>

namespace playlist2html {
namespace {

// Other programs may read, write, rename and delete the files meanwhile, as
// the C runtime's own opens allow.
constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// What one ReadFile or WriteFile call is asked to move at most.
constexpr std::size_t largestTransfer = 1 << 30;

// The longest name NTFS, FAT and the other file systems Windows writes take.
constexpr std::size_t longestWindowsName = 255;

// The system category tells Windows' errors by their own words, and as the
// portable conditions (std::errc) where one fits.
std::error_code lastError()
{
    return std::error_code(static_cast<int>(GetLastError()), std::system_category());
}

// Only a file on a disk has an index to compare.
std::optional<FileIdentity> identityOf(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &information)) {
        return std::nullopt;
    }
    return FileIdentity{information.dwVolumeSerialNumber,
                        (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

}  // namespace

HostFile::HostFile(HostFile&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}

HostFile& HostFile::operator=(HostFile&& other) noexcept
{
    std::swap(handle_, other.handle_);
    return *this;
}

HostFile::~HostFile()
{
    if (handle_ != INVALID_HANDLE_VALUE) {
        CloseHandle(handle_);
    }
}

// A folder opens only with backup semantics, so it fails here.
std::optional<HostFile> HostFile::openToRead(const std::filesystem::path& path, std::error_code& error)
{
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, shareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = lastError();
        return std::nullopt;
    }
    return HostFile(handle);
}

std::optional<HostFile> HostFile::openToWrite(const std::filesystem::path& path, std::error_code& error)
{
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, shareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = lastError();
        return std::nullopt;
    }
    return HostFile(handle);
}

// Windows names no file by its handle's number.
bool HostFile::namesOwnDescriptor([[maybe_unused]] const std::filesystem::path& path)
{
    return false;
}

std::optional<HostFile> HostFile::openOwnDescriptor([[maybe_unused]] const std::filesystem::path& path,
                                                    std::error_code& error)
{
    error = std::make_error_code(std::errc::bad_file_descriptor);
    return std::nullopt;
}

// A new file takes its access rights, owner among them, from its folder, as
// a new page does: there is nothing of `like` to copy. CREATE_NEW makes the
// file or fails, and follows no link at `path`. No other program may open
// it, but it may be deleted while open, as an interrupt does from its own
// thread.
std::optional<HostFile> HostFile::create(const std::filesystem::path& path, [[maybe_unused]] const HostFile* like,
                                         Lifetime lifetime, std::error_code& error)
{
    const DWORD attributes =
        lifetime == Lifetime::named ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE;
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                      attributes, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = lastError();
        return std::nullopt;
    }
    return HostFile(handle);
}

std::size_t HostFile::read(char* into, std::size_t size, std::error_code& error)
{
    DWORD count = 0;
    if (!ReadFile(handle_, into, static_cast<DWORD>(std::min(size, largestTransfer)), &count, nullptr)) {
        // A pipe whose writer has gone is at its end.
        if (GetLastError() != ERROR_BROKEN_PIPE) {
            error = lastError();
        }
        return 0;
    }
    return count;
}

std::error_code HostFile::write(const char* bytes, std::size_t size)
{
    while (size > 0) {
        const auto wanted = static_cast<DWORD>(std::min(size, largestTransfer));
        DWORD count = 0;
        if (!WriteFile(handle_, bytes, wanted, &count, nullptr)) {
            return lastError();
        }
        if (count == 0) {
            return std::make_error_code(std::errc::io_error);
        }
        bytes += count;
        size -= count;
    }
    return {};
}

std::error_code HostFile::empty()
{
    LARGE_INTEGER start{};
    return SetFilePointerEx(handle_, start, nullptr, FILE_BEGIN) && SetEndOfFile(handle_) ? std::error_code() : lastError();
}

std::error_code HostFile::rewind()
{
    LARGE_INTEGER start{};
    return SetFilePointerEx(handle_, start, nullptr, FILE_BEGIN) != 0 ? std::error_code() : lastError();
}

std::error_code HostFile::close()
{
    return CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0 ? std::error_code() : lastError();
}

std::optional<FileIdentity> HostFile::identity() const
{
    return identityOf(handle_);
}

bool HostFile::isRegular() const
{
    return GetFileType(handle_) == FILE_TYPE_DISK;
}

// Only a file on a disk has an identity to compare; a console or a pipe as
// the page is not one standard output can be told to share.
bool HostFile::sharesStandardOutput() const
{
    return sameFile(identity(), standardOutputFileIdentity());
}

std::optional<FileIdentity> standardOutputFileIdentity()
{
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output == nullptr || output == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    return identityOf(output);
}

// The system resolves the links of a file it opens; it says where that led.
std::filesystem::path linkTarget(const std::filesystem::path& path)
{
    const HANDLE handle = CreateFileW(path.c_str(), 0, shareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return path;
    }
    std::vector<wchar_t> target(MAX_PATH);
    DWORD length = GetFinalPathNameByHandleW(handle, target.data(), static_cast<DWORD>(target.size()), FILE_NAME_NORMALIZED);
    if (length >= target.size()) {
        target.resize(length + 1);
        length = GetFinalPathNameByHandleW(handle, target.data(), static_cast<DWORD>(target.size()), FILE_NAME_NORMALIZED);
    }
    CloseHandle(handle);
    if (length == 0 || length >= target.size()) {
        return path;
    }
    return std::filesystem::path(std::wstring(target.data(), length));
}

std::size_t longestName([[maybe_unused]] const std::filesystem::path& folder)
{
    return longestWindowsName;
}

std::filesystem::path temporaryFolder()
{
    std::vector<wchar_t> folder(MAX_PATH + 1);
    DWORD length = GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
    if (length > folder.size()) {
        folder.resize(length);
        length = GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
    }
    if (length == 0 || length > folder.size()) {
        return {};
    }
    return std::filesystem::path(std::wstring(folder.data(), length));
}

// MinGW's and Visual Studio's library draw it from the system's generator.
std::uint64_t randomNumber()
{
    std::random_device device;
    return (std::uint64_t{device()} << 32) | device();
}

std::error_code replaceFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0 ? std::error_code() : lastError();
}

std::error_code removeFile(const std::filesystem::path& path)
{
    return DeleteFileW(path.c_str()) != 0 ? std::error_code() : lastError();
}

// Files are handles here, which never take the place of a standard one, and
// the C runtime writes to a missing standard output as to a failed one.
void keepStandardDescriptorsTaken() {}

}  // namespace playlist2html
