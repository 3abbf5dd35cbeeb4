// Preloaded into the program under test, this makes chosen calls fail as a
// failing disk, a broken network share or a full disk would:
//   FAULT_READ_PATH=file FAULT_READ_FROM=offset
//       reads of that file at the offset or past it fail (EIO);
//   FAULT_WRITE_FILES=1
//       writes to regular files other than the standard ones fail (ENOSPC);
//   FAULT_CLOSE_STDOUT=1
//       fclose(stdout) closes it and reports a failure (EIO);
//   FAULT_CLOSE_FILES=1
//       close() of a file open for writing, other than the standard ones,
//       closes it and reports a failure (EIO), as a full disk or quota found
//       only at close, or a network file system, does;
//   FAULT_CREATE=1
//       a file made exclusively (O_CREAT | O_EXCL) is not made (ENOSPC);
//   FAULT_RANDOM_FIXED=N
//       the first N draws of getentropy() give zeros, so that a test can
//       tell the name a random part goes into;
//   FAULT_RENAME=1
//       rename() fails (EBUSY), as on Windows while another program holds
//       the file open;
//   FAULT_CLOSE_AFTER_RENAME=1
//       once a rename() has failed, close() of a file open for writing,
//       other than the standard ones, fails as with FAULT_CLOSE_FILES.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

template <typename Function>
Function* real(const char* name)
{
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

bool readFails(int descriptor)
{
    const char* const path = std::getenv("FAULT_READ_PATH");
    const char* const from = std::getenv("FAULT_READ_FROM");
    struct stat file {};
    struct stat failing {};
    return path != nullptr && from != nullptr && fstat(descriptor, &file) == 0 && stat(path, &failing) == 0 &&
           file.st_dev == failing.st_dev && file.st_ino == failing.st_ino &&
           lseek(descriptor, 0, SEEK_CUR) >= std::atoll(from);
}

bool writeFails(int descriptor)
{
    struct stat file {};
    return std::getenv("FAULT_WRITE_FILES") != nullptr && descriptor > STDERR_FILENO && fstat(descriptor, &file) == 0 &&
           S_ISREG(file.st_mode);
}

bool renameFailed = false;

bool closeFails(int descriptor)
{
    const int flags = fcntl(descriptor, F_GETFL);
    const bool asked = std::getenv("FAULT_CLOSE_FILES") != nullptr ||
                       (renameFailed && std::getenv("FAULT_CLOSE_AFTER_RENAME") != nullptr);
    return asked && descriptor > STDERR_FILENO && flags != -1 && (flags & O_ACCMODE) != O_RDONLY;
}

bool createFails(int flags)
{
    return std::getenv("FAULT_CREATE") != nullptr && (flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL);
}

// The mode an open() with O_CREAT is given, after its flags.
mode_t modeOf(int flags, va_list arguments)
{
    return (flags & O_CREAT) != 0 ? static_cast<mode_t>(va_arg(arguments, unsigned)) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    if (createFails(flags)) {
        errno = ENOSPC;
        return -1;
    }
    static auto* const next = real<int(const char*, int, ...)>("open");
    return next(path, flags, mode);
}

int close(int descriptor)
{
    const bool fails = closeFails(descriptor);
    static auto* const next = real<int(int)>("close");
    const int closed = next(descriptor);
    if (fails) {
        errno = EIO;
        return -1;
    }
    return closed;
}

int getentropy(void* into, size_t size)
{
    static int fixedLeft = std::getenv("FAULT_RANDOM_FIXED") != nullptr ? std::atoi(std::getenv("FAULT_RANDOM_FIXED")) : 0;
    if (fixedLeft > 0) {
        --fixedLeft;
        std::memset(into, 0, size);
        return 0;
    }
    static auto* const next = real<int(void*, size_t)>("getentropy");
    return next(into, size);
}

ssize_t read(int descriptor, void* into, size_t size)
{
    if (readFails(descriptor)) {
        errno = EIO;
        return -1;
    }
    static auto* const next = real<ssize_t(int, void*, size_t)>("read");
    return next(descriptor, into, size);
}

ssize_t write(int descriptor, const void* bytes, size_t size)
{
    if (writeFails(descriptor)) {
        errno = ENOSPC;
        return -1;
    }
    static auto* const next = real<ssize_t(int, const void*, size_t)>("write");
    return next(descriptor, bytes, size);
}

int rename(const char* from, const char* to)
{
    if (std::getenv("FAULT_RENAME") != nullptr) {
        renameFailed = true;
        errno = EBUSY;
        return -1;
    }
    static auto* const next = real<int(const char*, const char*)>("rename");
    return next(from, to);
}

int fclose(FILE* stream)
{
    static auto* const next = real<int(FILE*)>("fclose");
    const int closed = next(stream);
    if (stream == stdout && std::getenv("FAULT_CLOSE_STDOUT") != nullptr) {
        errno = EIO;
        return EOF;
    }
    return closed;
}
}
