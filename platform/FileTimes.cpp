#include "platform/FileTimes.h"

#include "platform/DosAttributes.h"
#include "platform/ErrorCodes.h"
#include "platform/FileDescriptor.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace stampwell {

namespace {

// Opens the name only to look at what it reaches (O_PATH): no device driver
// runs, no FIFO end is taken, nothing waits. 0 when it is a regular file.
int lookAt(const FileDescriptor& fd, struct stat& st)
{
    if (fd.get() < 0)
        return lastSystemError();
    if (::fstat(fd.get(), &st) != 0)
        return lastSystemError();
    if (!S_ISREG(st.st_mode))
        return syserr::AccessDenied;
    return syserr::Success;
}

int openToLook(const std::string& name)
{
    return ::openat(AT_FDCWD, name.c_str(), O_PATH | O_CLOEXEC);
}

// The same object opened for I/O after all, through its descriptor, for
// kernels that cannot do the calls below on it. It is a regular file, so
// the open neither waits nor reaches a device.
int reopen(int fd, int flags)
{
    char path[40];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    return ::open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

bool notHere(int e)
{
    return e == ENOSYS || e == EINVAL || e == EPERM;
}

// The user this thread acts as, asked once: the program never changes it,
// and a thread that did so would have to before its first file.
uid_t effectiveUser()
{
    static thread_local const uid_t user = ::geteuid();
    return user;
}

// A date is read only where the file could be opened for reading, as on
// Windows; the right is asked of the descriptor, without an open. An owner
// whose read bit is set may read (access lists never narrow the owner's
// bits), which saves the question for the usual file.
int mayRead(int fd, const struct stat& st)
{
    if ((st.st_mode & S_IRUSR) != 0 && st.st_uid == effectiveUser())
        return syserr::Success;
    if (::faccessat(fd, "", R_OK, AT_EMPTY_PATH | AT_EACCESS) == 0)
        return syserr::Success;
    if (!notHere(errno))
        return lastSystemError();
    // Kernels before faccessat2 (and filters that do not know it).
    const FileDescriptor opened(reopen(fd, O_RDONLY));
    return opened.get() < 0 ? lastSystemError() : syserr::Success;
}

int readOpened(int fd, const struct stat& st, FileTime& out)
{
    if (const int refused = mayRead(fd, st))
        return refused;
    out.seconds = st.st_mtim.tv_sec;
    out.nanoseconds = static_cast<std::int32_t>(st.st_mtim.tv_nsec);
    return syserr::Success;
}

FileIdentity identityOf(const struct stat& st)
{
    FileIdentity id;
    id.device = static_cast<std::uint64_t>(st.st_dev);
    id.inode = static_cast<std::uint64_t>(st.st_ino);
    id.known = true;
    return id;
}

// Root may write a read-only file; Windows refuses it to everybody, and so
// does the program. Read-only is the volume's attribute where it keeps one
// that Linux shows (NTFS, the kernel's FAT), else a mode without write bits.
// Setting a time needs no write right, only ownership, so the owner's want
// of one is checked here: an owner who could not open the file for writing
// does not date it either.
bool mayWrite(int fd, const struct stat& st)
{
    if (DosAttributes::readOnly(fd, st))
        return false;
    // Where the owner may write, so may whoever may set the time: the caller
    // is asked for only when it matters (a system call per file saved).
    if ((st.st_mode & S_IWUSR) != 0)
        return true;
    const uid_t me = ::geteuid();
    return me == 0 || st.st_uid != me;
}

int setLastWrite(int fd, const struct stat& st, const FileTime& time)
{
    // The access time goes back as it was read, not as UTIME_OMIT, which FAT
    // under FUSE reports as done and then writes no time at all.
    timespec times[2];
    times[0] = st.st_atim;
    times[1].tv_sec = static_cast<time_t>(time.seconds);
    times[1].tv_nsec = time.nanoseconds;
    if (::utimensat(fd, "", times, AT_EMPTY_PATH) == 0)
        return syserr::Success;
    if (errno != EINVAL)
        return lastSystemError();
    // Kernels that do not take AT_EMPTY_PATH here.
    const FileDescriptor opened(reopen(fd, O_WRONLY));
    if (opened.get() < 0)
        return lastSystemError();
    return ::futimens(opened.get(), times) == 0 ? syserr::Success : lastSystemError();
}

}  // namespace

int FileTimes::read(const std::string& name, FileTime& out)
{
    FileIdentity unused;
    return read(name, out, unused);
}

int FileTimes::read(const std::string& name, FileTime& out, FileIdentity& identity)
{
    const FileDescriptor fd(openToLook(name));
    struct stat st {};
    if (const int refused = lookAt(fd, st))
        return refused;
    if (const int refused = readOpened(fd.get(), st, out))
        return refused;
    identity = identityOf(st);
    return syserr::Success;
}

int FileTimes::write(const std::string& name, const FileTime& time)
{
    return write(name, time, {});
}

int FileTimes::write(const std::string& name, const FileTime& time,
                     const std::function<bool(const FileIdentity&)>& shouldWrite)
{
    const FileDescriptor fd(openToLook(name));
    struct stat st {};
    if (const int refused = lookAt(fd, st))
        return refused;
    if (!mayWrite(fd.get(), st))
        return syserr::AccessDenied;
    if (shouldWrite && !shouldWrite(identityOf(st)))
        return syserr::Success;
    return setLastWrite(fd.get(), st, time);
}

int FileTimes::writeChecked(const std::string& name, const FileTime& time, const LastWriteCheck& shouldWrite)
{
    const FileDescriptor fd(openToLook(name));
    struct stat st {};
    if (const int refused = lookAt(fd, st))
        return refused;
    if (!mayWrite(fd.get(), st))
        return syserr::AccessDenied;
    const FileTime current{st.st_mtim.tv_sec, static_cast<std::int32_t>(st.st_mtim.tv_nsec)};
    if (shouldWrite && !shouldWrite(identityOf(st), current))
        return syserr::Success;
    return setLastWrite(fd.get(), st, time);
}

LastWriteMove FileTimes::move(const std::string& name, const LastWriteNext& next)
{
    LastWriteMove result;
    const FileDescriptor fd(openToLook(name));
    struct stat st {};
    FileTime current;
    result.read = lookAt(fd, st);
    if (result.read == 0)
        result.read = readOpened(fd.get(), st, current);
    if (result.read != 0)
        return result;
    const std::optional<FileTime> time = next(current, identityOf(st));
    if (!time)
        return result;
    result.written = mayWrite(fd.get(), st) ? setLastWrite(fd.get(), st, *time) : syserr::AccessDenied;
    return result;
}

}  // namespace stampwell
