#include "files/host_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace playlist2html {
namespace {

constexpr int noDescriptor = -1;

// Links a path may pass on the way to its file, as the kernel allows.
constexpr int mostLinks = 40;

FileIdentity identityOf(const struct stat& status)
{
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

std::error_code lastError()
{
    return std::error_code(errno, std::generic_category());
}

}  // namespace

HostFile::HostFile(HostFile&& other) noexcept : handle_(std::exchange(other.handle_, noDescriptor)) {}

HostFile& HostFile::operator=(HostFile&& other) noexcept
{
    std::swap(handle_, other.handle_);
    return *this;
}

HostFile::~HostFile()
{
    if (handle_ != noDescriptor) {
        ::close(handle_);
    }
}

std::optional<HostFile> HostFile::openToRead(const std::filesystem::path& path, std::error_code& error)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (descriptor == noDescriptor) {
        error = lastError();
        return std::nullopt;
    }
    HostFile file(descriptor);
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        error = lastError();
        return std::nullopt;
    }
    if (S_ISDIR(status.st_mode)) {
        error = std::make_error_code(std::errc::is_a_directory);
        return std::nullopt;
    }
    return file;
}

std::optional<HostFile> HostFile::openToWrite(const std::filesystem::path& path, std::error_code& error)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (descriptor == noDescriptor) {
        error = lastError();
        return std::nullopt;
    }
    return HostFile(descriptor);
}

std::optional<HostFile> HostFile::create(const std::filesystem::path& path, const HostFile* like, std::error_code& error)
{
    // The umask applies to a new file's permissions.
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (descriptor == noDescriptor) {
        error = lastError();
        return std::nullopt;
    }
    HostFile file(descriptor);
    struct stat status {};
    if (like != nullptr && (fstat(like->handle_, &status) != 0 || fchmod(descriptor, status.st_mode & 07777) != 0)) {
        error = lastError();
        static_cast<void>(::unlink(path.c_str()));
        return std::nullopt;
    }
    return file;
}

std::size_t HostFile::read(char* into, std::size_t size, std::error_code& error)
{
    std::size_t received = 0;
    while (received < size) {
        const ssize_t count = ::read(handle_, into + received, size - received);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            error = lastError();
            return 0;
        }
        if (count == 0) {
            break;
        }
        received += static_cast<std::size_t>(count);
    }
    return received;
}

std::error_code HostFile::write(const char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t count = ::write(handle_, bytes, size);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return lastError();
        }
        if (count == 0) {
            return std::make_error_code(std::errc::io_error);
        }
        bytes += count;
        size -= static_cast<std::size_t>(count);
    }
    return {};
}

std::error_code HostFile::empty()
{
    return ftruncate(handle_, 0) == 0 ? std::error_code() : lastError();
}

std::error_code HostFile::close()
{
    // After close() the descriptor is gone whatever it returns, even EINTR.
    return ::close(std::exchange(handle_, noDescriptor)) == 0 ? std::error_code() : lastError();
}

std::optional<FileIdentity> HostFile::identity() const
{
    struct stat status {};
    if (fstat(handle_, &status) != 0) {
        return std::nullopt;
    }
    return identityOf(status);
}

bool HostFile::isRegular() const
{
    struct stat status {};
    return fstat(handle_, &status) == 0 && S_ISREG(status.st_mode);
}

std::optional<FileIdentity> standardOutputFileIdentity()
{
    struct stat status {};
    if (fstat(STDOUT_FILENO, &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return identityOf(status);
}

std::filesystem::path linkTarget(const std::filesystem::path& path)
{
    std::filesystem::path target = path;
    for (int links = 0; links < mostLinks; ++links) {
        std::error_code notALink;
        const std::filesystem::path next = std::filesystem::read_symlink(target, notALink);
        if (notALink) {
            break;
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

std::error_code replaceFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : lastError();
}

std::error_code removeFile(const std::filesystem::path& path)
{
    return ::unlink(path.c_str()) == 0 ? std::error_code() : lastError();
}

// Standard output and error are opened for reading only, so that a write to
// them fails as it would on the closed descriptor.
void keepStandardDescriptorsTaken()
{
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) {
            // The lowest free number is the one closed.
            ::open("/dev/null", O_RDONLY | O_NOCTTY);
        }
    }
}

}  // namespace playlist2html
