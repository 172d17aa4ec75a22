#include "platform/FileTimes.h"

#include "platform/ErrorCodes.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace stampwell {

namespace {

constexpr mode_t AnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;

// Closes the descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

int lastError()
{
    return systemErrorFromErrno(errno);
}

}  // namespace

int FileTimes::read(const std::string& name, FileTime& out)
{
    Descriptor fd(::openat(AT_FDCWD, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        return lastError();
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return lastError();
    if (!S_ISREG(st.st_mode))
        return syserr::AccessDenied;
    out.seconds = st.st_mtim.tv_sec;
    out.nanoseconds = static_cast<std::int32_t>(st.st_mtim.tv_nsec);
    return syserr::Success;
}

int FileTimes::write(const std::string& name, const FileTime& time)
{
    // Root may open a read-only file for writing; Windows refuses it to
    // everybody, and so does the program.
    struct stat before {};
    if (::fstatat(AT_FDCWD, name.c_str(), &before, 0) != 0)
        return lastError();
    if ((before.st_mode & AnyWriteBit) == 0)
        return syserr::AccessDenied;

    Descriptor fd(::openat(AT_FDCWD, name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        return errno == EISDIR ? syserr::AccessDenied : lastError();
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return lastError();
    // Checked again on what was opened, in case the name was swapped.
    if (!S_ISREG(st.st_mode) || (st.st_mode & AnyWriteBit) == 0)
        return syserr::AccessDenied;

    timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(time.seconds);
    times[1].tv_nsec = time.nanoseconds;
    if (::futimens(fd.get(), times) != 0)
        return lastError();
    return syserr::Success;
}

}  // namespace stampwell
