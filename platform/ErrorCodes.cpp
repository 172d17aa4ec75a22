/*
 * Translates errno values into the Windows codes used as results, and turns such codes into text
 * for the user. The two tables are separate: a code without its own text still gets a message that
 * shows its number.
 */
#include "platform/ErrorCodes.h"

#include <cerrno>

namespace stampwell {

int systemErrorFromErrno(int e)
{
    // Several errno values share one code, so the way back is not unique. ENOENT gives 2 even when
    // a folder on the way is missing, since errno does not tell the two apart.
    switch (e) {
    case 0: return syserr::Success;
    case ENOENT: return syserr::FileNotFound;
    case ENOTDIR: return syserr::NotAFolder;
    case ELOOP: return syserr::LinkLoop;
    case EACCES:
    case EPERM:
    // Opening a folder as a file is refused, as Windows refuses it.
    case EISDIR: return syserr::AccessDenied;
    case EROFS: return syserr::WriteProtect;
    case EMFILE:
    case ENFILE: return syserr::TooManyOpenFiles;
    case EBUSY:
    case ETXTBSY: return syserr::SharingViolation;
    case EEXIST: return syserr::FileExists;
    case ENOTEMPTY: return syserr::DirNotEmpty;
    case ENOSPC:
    case EDQUOT: return syserr::DiskFull;
    case ENAMETOOLONG: return syserr::FilenameTooLong;
    case EINVAL: return syserr::InvalidName;
    case EXDEV: return syserr::NotSameDevice;
    // A missing medium, a vanished device and an unreachable or silent network host all count as a
    // drive that is not ready, 21.
    case ENOMEDIUM:
    case ENXIO:
    case ENODEV:
    case ESTALE:
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ECONNREFUSED:
    case ECONNRESET:
    case ENOTCONN: return syserr::NotReady;
    case EOPNOTSUPP: return syserr::NotSupported;
    case EIO:
    default: return syserr::GenFailure;
    }
}

int lastSystemError()
{
    // Call this right after the failed call: another library or system call in between may change
    // errno.
    return systemErrorFromErrno(errno);
}

std::string inOutErrorText(int code)
{
    // Codes without a case fall to the default, so 21 reads "I/O error 21".
    switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    case 106: return "Invalid numeric input";
    // Said in words, where the code alone would leave the user guessing.
    case 267: return "Not a folder: a name in the path is a file";
    case 1921: return "Too many levels of links: a link in the path may lead round in a loop";
    default: return "I/O error " + std::to_string(code);
    }
}

// The text is built once here for what(), while code() keeps the number for callers that decide by
// it.
InOutError::InOutError(int code) : std::runtime_error(inOutErrorText(code)), code_(code) {}

}  // namespace stampwell
