// Built without the C library's inline wrappers, so that the functions
// below are the only definitions of their names here.
#undef _FORTIFY_SOURCE
#include "support/NoLockService.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/types.h>

namespace {

std::atomic<bool> noService{false};
std::atomic<int> refusals{0};

using Flock = int (*)(int, int);
using OpenAt = int (*)(int, const char*, int, ...);

template <typename F>
F next(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

// Take the place of the C library's flock and openat in the test program.
extern "C" int flock(int fd, int operation)
{
    if (noService) {
        ++refusals;
        errno = ENOLCK;
        return -1;
    }
    static const Flock libc = next<Flock>("flock");
    if (libc == nullptr) {
        errno = ENOSYS;
        return -1;
    }
    return libc(fd, operation);
}

extern "C" int openat(int folder, const char* name, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, unsigned int));
        va_end(args);
    }
    if (noService && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    static const OpenAt libc = next<OpenAt>("openat");
    if (libc == nullptr) {
        errno = ENOSYS;
        return -1;
    }
    return libc(folder, name, flags, mode);
}

namespace stampwell::test {

NoLockService::NoLockService()
{
    refusals = 0;
    noService = true;
}

NoLockService::~NoLockService()
{
    noService = false;
}

int NoLockService::refused()
{
    return refusals;
}

}  // namespace stampwell::test
