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

OpenFailure failureOf(int error)
{
    if (error == ENOENT) {
        return OpenFailure::missing;
    }
    return error == EEXIST ? OpenFailure::exists : OpenFailure::refused;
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

std::optional<HostFile> HostFile::openToRead(const std::filesystem::path& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (descriptor == noDescriptor) {
        return std::nullopt;
    }
    HostFile file(descriptor);
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
        return std::nullopt;
    }
    return file;
}

std::optional<HostFile> HostFile::openToWrite(const std::filesystem::path& path, OpenFailure& failure)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (descriptor == noDescriptor) {
        failure = failureOf(errno);
        return std::nullopt;
    }
    return HostFile(descriptor);
}

std::optional<HostFile> HostFile::create(const std::filesystem::path& path, const HostFile* like, OpenFailure& failure)
{
    // The umask applies to a new file's permissions.
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (descriptor == noDescriptor) {
        failure = failureOf(errno);
        return std::nullopt;
    }
    HostFile file(descriptor);
    struct stat status {};
    if (like != nullptr && (fstat(like->handle_, &status) != 0 || fchmod(descriptor, status.st_mode & 07777) != 0)) {
        failure = OpenFailure::refused;
        static_cast<void>(::unlink(path.c_str()));
        return std::nullopt;
    }
    return file;
}

std::optional<std::size_t> HostFile::read(char* into, std::size_t size)
{
    for (;;) {
        const ssize_t count = ::read(handle_, into, size);
        if (count >= 0) {
            return static_cast<std::size_t>(count);
        }
        if (errno != EINTR) {
            return std::nullopt;
        }
    }
}

bool HostFile::write(const char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t count = ::write(handle_, bytes, size);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        bytes += count;
        size -= static_cast<std::size_t>(count);
    }
    return true;
}

bool HostFile::empty()
{
    return ftruncate(handle_, 0) == 0;
}

bool HostFile::close()
{
    // After close() the descriptor is gone whatever it returns, even EINTR.
    return ::close(std::exchange(handle_, noDescriptor)) == 0;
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

bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool removeFile(const std::filesystem::path& path)
{
    return ::unlink(path.c_str()) == 0;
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
