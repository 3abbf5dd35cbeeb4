#include "files/host_file.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <string_view>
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

// The number of the program's own descriptor that `path` names, as Linux
// names them.
std::optional<int> ownDescriptorNamed(const std::filesystem::path& path)
{
    const std::string_view name = path.native();
    if (name == "/dev/stdout") {
        return STDOUT_FILENO;
    }
    if (name == "/dev/stderr") {
        return STDERR_FILENO;
    }
    for (const std::string_view folder : {"/dev/fd/", "/proc/self/fd/"}) {
        const std::string_view number = name.substr(name.starts_with(folder) ? folder.size() : name.size());
        int descriptor = 0;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), descriptor);
        if (!number.empty() && error == std::errc() && end == number.data() + number.size() && descriptor >= 0) {
            return descriptor;
        }
    }
    return std::nullopt;
}

// The old page's owner and group where the process may set them, or else its
// group where it may, as `sed -i` does; where it may not, the new file stays
// the user's own.
void takeOwnerAndGroup(int descriptor, const struct stat& like)
{
    static_cast<void>(fchown(descriptor, like.st_uid, like.st_gid) == 0 ||
                      fchown(descriptor, static_cast<uid_t>(-1), like.st_gid) == 0);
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

bool HostFile::namesOwnDescriptor(const std::filesystem::path& path)
{
    return ownDescriptorNamed(path).has_value();
}

// A descriptor of its own that shares the open file: the same offset, and
// the same appending.
std::optional<HostFile> HostFile::openOwnDescriptor(const std::filesystem::path& path, std::error_code& error)
{
    const std::optional<int> named = ownDescriptorNamed(path);
    const int flags = named ? fcntl(*named, F_GETFL) : -1;
    if (flags == -1) {
        error = lastError();
        return std::nullopt;
    }
    if ((flags & O_ACCMODE) == O_RDONLY) {
        error = std::make_error_code(std::errc::bad_file_descriptor);
        return std::nullopt;
    }
    const int descriptor = fcntl(*named, F_DUPFD_CLOEXEC, 0);
    if (descriptor == noDescriptor) {
        error = lastError();
        return std::nullopt;
    }
    return HostFile(descriptor);
}

// O_EXCL makes the file or fails, and follows no symbolic link at `path`.
std::optional<HostFile> HostFile::create(const std::filesystem::path& path, const HostFile* like, Lifetime lifetime,
                                         std::error_code& error)
{
    // The umask applies to a new file's permissions.
    const mode_t permissions = lifetime == Lifetime::named ? 0666 : 0600;
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, permissions);
    if (descriptor == noDescriptor) {
        error = lastError();
        return std::nullopt;
    }
    HostFile file(descriptor);
    if (lifetime == Lifetime::untilClosed) {
        if (::unlink(path.c_str()) != 0) {
            error = lastError();
            return std::nullopt;
        }
        return file;
    }
    if (like == nullptr) {
        return file;
    }
    // The permissions come last: a change of owner may clear some of them.
    struct stat status {};
    const bool liked = fstat(like->handle_, &status) == 0;
    if (liked) {
        takeOwnerAndGroup(descriptor, status);
    }
    if (!liked || fchmod(descriptor, status.st_mode & 07777) != 0) {
        error = lastError();
        static_cast<void>(::unlink(path.c_str()));
        return std::nullopt;
    }
    return file;
}

std::size_t HostFile::read(char* into, std::size_t size, std::error_code& error)
{
    for (;;) {
        const ssize_t count = ::read(handle_, into, size);
        if (count >= 0) {
            return static_cast<std::size_t>(count);
        }
        if (errno != EINTR) {
            error = lastError();
            return 0;
        }
    }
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

std::error_code HostFile::rewind()
{
    return lseek(handle_, 0, SEEK_SET) == 0 ? std::error_code() : lastError();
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

bool HostFile::sharesStandardOutput() const
{
    struct stat status {};
    struct stat output {};
    return fstat(handle_, &status) == 0 && fstat(STDOUT_FILENO, &output) == 0 &&
           identityOf(status) == identityOf(output);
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

std::size_t longestName(const std::filesystem::path& folder)
{
    const long longest = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return longest > 0 ? static_cast<std::size_t>(longest) : NAME_MAX;
}

std::filesystem::path temporaryFolder()
{
    const char* const folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

std::uint64_t randomNumber()
{
    std::uint64_t number = 0;
    if (getentropy(&number, sizeof number) != 0) {
        // A kernel without getrandom: the C++ library has another source.
        std::random_device device;
        number = (std::uint64_t{device()} << 32) | device();
    }
    return number;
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
