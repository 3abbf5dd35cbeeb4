#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

namespace playlist2html {

// What tells a file from every other, whatever name it is reached by: its
// device and inode, or on Windows its volume's serial number and its index.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// Whether two files are known to be one: a file with no identity is none other.
inline bool sameFile(const std::optional<FileIdentity>& first, const std::optional<FileIdentity>& second)
{
    return first && second && *first == *second;
}

// A file of the host, open; it is closed when it goes, and close() says
// whether that succeeded. What fails gives the system's error (errno, or
// GetLastError on Windows): none means it went well.
class HostFile {
public:
#ifdef _WIN32
    using Handle = void*;
#else
    using Handle = int;
#endif

    HostFile(HostFile&& other) noexcept;
    HostFile& operator=(HostFile&& other) noexcept;
    ~HostFile();

    // A file to read, waiting for a writer as a FIFO does; nothing, and
    // `error` set, when it cannot be opened or is a folder.
    static std::optional<HostFile> openToRead(const std::filesystem::path& path, std::error_code& error);
    // A file that exists, to write, left as it is until written.
    static std::optional<HostFile> openToWrite(const std::filesystem::path& path, std::error_code& error);
    // A file made at `path`, which nothing may hold yet, with the permissions
    // of `like` when given, and otherwise those of any new file.
    static std::optional<HostFile> create(const std::filesystem::path& path, const HostFile* like,
                                          std::error_code& error);

    // Up to `size` bytes, fewer only at the end; none, and `error` set, when
    // the read failed (`error` is left as it was otherwise).
    std::size_t read(char* into, std::size_t size, std::error_code& error);
    std::error_code write(const char* bytes, std::size_t size);
    // Empties a regular file, for writing it from the start.
    std::error_code empty();
    std::error_code close();

    // Nothing for a file that has none to compare (on Windows, a pipe or a device).
    std::optional<FileIdentity> identity() const;
    // A file on a disk, as opposed to a FIFO, a device or a terminal.
    bool isRegular() const;

private:
    explicit HostFile(Handle handle) : handle_(handle) {}

    Handle handle_;
};

// Standard output's identity when it is a regular file.
std::optional<FileIdentity> standardOutputFileIdentity();

// The file `path` names after every symbolic link on the way to it.
std::filesystem::path linkTarget(const std::filesystem::path& path);

// Moves the file at `from` over the one at `to`, or fails leaving both.
std::error_code replaceFile(const std::filesystem::path& from, const std::filesystem::path& to);
std::error_code removeFile(const std::filesystem::path& path);

// Opens every closed standard descriptor, so that no file the program opens
// takes its number.
void keepStandardDescriptorsTaken();

}  // namespace playlist2html
