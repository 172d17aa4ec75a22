#include "platform/NoReplaceRename.h"

#include "platform/Ascii.h"
#include "platform/EndSignals.h"
#include "platform/ErrorCodes.h"
#include "platform/FileDescriptor.h"
#include "platform/LinuxPath.h"
#include "platform/SystemPath.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace stampwell {

namespace {

using Method = NoReplaceRename::Method;

// A way that this file system cannot do; the next one is tried.
constexpr int NotHere = -1;

#ifdef RENAME_NOREPLACE
constexpr unsigned NoReplaceFlag = RENAME_NOREPLACE;
#else
constexpr unsigned NoReplaceFlag = 1u << 0;
#endif

constexpr decltype(statfs::f_type) FuseSuperMagic = 0x65735546;

bool differsInAsciiCaseOnly(const std::string& a, const std::string& b)
{
    if (a.size() != b.size() || a == b)
        return false;
    return ascii::equalsIgnoringCase(a, b);
}

// Entries are looked at as they are: a link is never followed.
int statName(const std::string& name, struct stat& st)
{
    return ::fstatat(AT_FDCWD, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

bool sameInode(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the current folder lies on a user-space file system (FUSE), where
// inode numbers may follow the path rather than the file; on failure to
// tell, it may.
bool inodesMayFollowPath()
{
    struct statfs fs {};
    return ::statfs(".", &fs) != 0 || fs.f_type == FuseSuperMagic;
}

// Whether a new name that differs only in case may reach the old name's
// file, as on a case-insensitive volume. A kernel file system shows one file
// under one inode number whatever the spelling, so other numbers mean
// another file. A user-space one may number inodes by path: there two
// spellings of one kind, size and date may be one file, and only the
// two-step move tells. Its steps never replace, so where the new name is
// another file the second step fails and the file goes back. Either way no
// folder is read, so a run's cost grows with its files alone.
bool maybeSameFile(const std::string& oldName, const std::string& newName)
{
    struct stat a {};
    struct stat b {};
    if (statName(oldName, a) != 0 || statName(newName, b) != 0 || a.st_dev != b.st_dev)
        return false;
    if (a.st_ino == b.st_ino)
        return true;
    if ((a.st_mode & S_IFMT) != (b.st_mode & S_IFMT) || a.st_size != b.st_size || a.st_mtim.tv_sec != b.st_mtim.tv_sec
        || a.st_mtim.tv_nsec != b.st_mtim.tv_nsec)
        return false;
    return inodesMayFollowPath();
}

int moveAtomic(const std::string& oldName, const std::string& newName)
{
#ifdef SYS_renameat2
    if (::syscall(SYS_renameat2, AT_FDCWD, oldName.c_str(), AT_FDCWD, newName.c_str(), NoReplaceFlag) == 0)
        return 0;
    const int e = errno;
#else
    const int e = ENOSYS;
#endif
    // EINVAL also comes for a name the volume cannot store; the next way
    // then meets the same refusal.
    return e == EINVAL || e == ENOSYS || e == EOPNOTSUPP ? NotHere : e;
}

// link() fails when the new name is taken, so no file is ever replaced.
int moveByLink(const std::string& oldName, const std::string& newName)
{
    struct stat source {};
    if (const int e = statName(oldName, source))
        return e;
    if (S_ISDIR(source.st_mode))
        return NotHere;
    if (::linkat(AT_FDCWD, oldName.c_str(), AT_FDCWD, newName.c_str(), 0) != 0) {
        const int e = errno;
        return e == EPERM || e == EOPNOTSUPP || e == ENOSYS || e == EMLINK ? NotHere : e;
    }
    if (::unlinkat(AT_FDCWD, oldName.c_str(), 0) == 0)
        return 0;
    const int e = errno;
    // The file now has both names: take back the one just made.
    struct stat made {};
    if (statName(newName, made) == 0 && sameInode(made, source))
        (void)::unlinkat(AT_FDCWD, newName.c_str(), 0);
    return e;
}

// Removes the placeholder of moveOverPlaceholder while it is still the one
// made: an empty folder (rmdir removes no other), or the empty file that
// `holder` describes. False when the name now holds something else.
bool removePlaceholder(const std::string& name, bool folder, const struct stat& holder)
{
    if (folder)
        return ::unlinkat(AT_FDCWD, name.c_str(), AT_REMOVEDIR) == 0;
    struct stat now {};
    return statName(name, now) == 0 && sameInode(now, holder) && S_ISREG(now.st_mode) && now.st_size == 0
        && ::unlinkat(AT_FDCWD, name.c_str(), 0) == 0;
}

// Last way, for file systems with neither of the above (FAT through FUSE).
// Creating the new name exclusively proves it free and storable before the
// old name is touched; the rename then replaces only that empty placeholder.
// No check can be atomic here: a program that writes into the placeholder
// in the moment before the rename would lose what it wrote. A file system
// that refuses to rename onto a name in use (fusefat from version 0.3)
// refuses the placeholder too: it then guards the name itself, so the
// placeholder goes and the plain rename follows, which it refuses in turn
// should another file take the name in that moment.
int moveOverPlaceholder(const std::string& oldName, const std::string& newName)
{
    struct stat source {};
    if (const int e = statName(oldName, source))
        return e;
    const bool folder = S_ISDIR(source.st_mode);
    struct stat holder {};
    if (folder) {
        // A folder can only replace a folder; rmdir never removes a full one.
        if (::mkdirat(AT_FDCWD, newName.c_str(), 0700) != 0)
            return errno;
    } else {
        FileDescriptor fd(
            ::openat(AT_FDCWD, newName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd)
            return errno;
        const int known = ::fstat(fd.get(), &holder) == 0 ? 0 : errno;
        // Closed before the rename: nothing of ours holds the placeholder.
        fd.reset();
        if (known != 0) {
            (void)::unlinkat(AT_FDCWD, newName.c_str(), 0);
            return known;
        }
    }
    if (::renameat(AT_FDCWD, oldName.c_str(), AT_FDCWD, newName.c_str()) == 0)
        return 0;
    const int e = errno;
    if (!removePlaceholder(newName, folder, holder) || e != EEXIST)
        return e;
    // Refused over our own empty placeholder: the file system's rule, not a
    // clash with another file.
    return ::renameat(AT_FDCWD, oldName.c_str(), AT_FDCWD, newName.c_str()) == 0 ? 0 : errno;
}

// 0 or an errno value.
int moveName(Method first, const std::string& oldName, const std::string& newName)
{
    if (first == Method::Atomic) {
        const int r = moveAtomic(oldName, newName);
        if (r != NotHere)
            return r;
    }
    if (first != Method::Placeholder) {
        const int r = moveByLink(oldName, newName);
        if (r != NotHere)
            return r;
    }
    return moveOverPlaceholder(oldName, newName);
}

// A case-insensitive volume takes the new spelling as the name already in
// use, so the file goes through a free temporary name; each step is a move
// that never replaces. The file is put back under its old name when the
// second step fails; where that fails too, leftAt gets the name it keeps.
int changeCase(Method first, const std::string& oldName, const std::string& newName,
               const NoReplaceRename::BetweenSteps& betweenSteps, std::string* leftAt)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string temporary = NoReplaceRename::temporaryName(oldName);
        // A signal to end must not leave the file under the temporary name.
        const EndSignals held;
        const int away = moveName(first, oldName, temporary);
        if (away == EEXIST)
            continue;
        if (away != 0)
            return away;
        if (betweenSteps)
            betweenSteps(temporary);
        const int done = moveName(first, temporary, newName);
        if (done != 0 && moveName(first, temporary, oldName) != 0 && leftAt)
            *leftAt = temporary;
        return done;
    }
    return EEXIST;
}

}  // namespace

int NoReplaceRename::rename(const std::string& oldName, const std::string& newName, std::string* leftAt)
{
    return renameFrom(Method::Atomic, oldName, newName, BetweenSteps(), leftAt);
}

int NoReplaceRename::renameFrom(Method first, const std::string& oldName, const std::string& newName)
{
    return renameFrom(first, oldName, newName, BetweenSteps());
}

std::string NoReplaceRename::temporaryName(const std::string& oldName)
{
    std::random_device device;
    char marker[32];
    std::snprintf(marker, sizeof marker, "~stampwell-%06x", device() & 0xffffffu);
    const std::size_t room = MaxNameBytes - std::strlen(marker);
    std::size_t keep = oldName.size();
    if (keep > room) {
        keep = room;
        // Not in the middle of a UTF-8 character.
        while (keep > 0 && (static_cast<unsigned char>(oldName[keep]) & 0xC0) == 0x80)
            --keep;
    }
    return oldName.substr(0, keep) + marker;
}

int NoReplaceRename::renameFrom(Method first, const std::string& oldName, const std::string& newName,
                                const BetweenSteps& betweenSteps, std::string* leftAt)
{
    if (leftAt)
        leftAt->clear();
    if (!LinuxPath::isStoredName(oldName) || !LinuxPath::isStoredName(newName))
        return syserr::InvalidName;
    if (oldName == newName) {
        struct stat st {};
        return systemErrorFromErrno(statName(oldName, st));
    }
    int e = moveName(first, oldName, newName);
    if (e == EEXIST && differsInAsciiCaseOnly(oldName, newName) && maybeSameFile(oldName, newName))
        e = changeCase(first, oldName, newName, betweenSteps, leftAt);
    return systemErrorFromErrno(e);
}

}  // namespace stampwell
