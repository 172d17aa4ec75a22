#include "platform/WholeFile.h"

#include "platform/ErrorCodes.h"
#include "platform/FileDescriptor.h"
#include "platform/FolderStream.h"
#include "platform/FolderWalk.h"
#include "platform/LinkText.h"
#include "platform/LinuxPath.h"
#include "platform/ReadOnlyMode.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace stampwell {

namespace {

constexpr int MaxLinkHops = 40;
constexpr char TemporaryLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view TemporaryMark = ".stampwell-save-";
constexpr std::size_t TemporarySuffixLength = 12;

// Opens the folder that holds the path's last name, walking from the root,
// and makes the folders that are missing where asked to. For the user's own
// files the folder must be the user's, reached through no other user's link.
int openHoldingFolder(const std::string& linuxPath, FileDescriptor& folder, std::string& name,
                      WholeFile::MissingFolders missing = WholeFile::MissingFolders::Refuse,
                      WholeFile::Owners owners = WholeFile::Owners::Any)
{
    if (linuxPath.empty() || linuxPath[0] != '/' || linuxPath.find('\0') != std::string::npos)
        return syserr::InvalidName;
    const std::vector<std::string> names = LinuxPath::names(linuxPath);
    if (names.empty())
        return syserr::InvalidName;
    FolderWalkRules rules;
    rules.makeMissing = missing == WholeFile::MissingFolders::Make;
    rules.ownLinksOnly = owners == WholeFile::Owners::UsersOwn;
    WalkedFolder walked = FolderWalk::open("/", std::span(names).first(names.size() - 1), rules);
    // A missing folder on the way is a missing path, not a missing file.
    if (walked.error)
        return walked.error == syserr::FileNotFound ? syserr::PathNotFound : walked.error;
    if (owners == WholeFile::Owners::UsersOwn) {
        struct stat st {};
        if (::fstat(walked.folder.get(), &st) != 0)
            return lastSystemError();
        if (st.st_uid != ::geteuid())
            return syserr::AccessDenied;
    }
    folder = std::move(walked.folder);
    name = names.back();
    return syserr::Success;
}

std::string folderPart(const std::string& linuxPath)
{
    const std::size_t slash = linuxPath.rfind('/');
    return slash == 0 ? std::string("/") : linuxPath.substr(0, slash);
}

// Follows a link found at `name` in `folder` to the path it gives. For the
// user's own files the link must be the user's or root's, and its text is
// read from the very entry whose owner was looked at.
int linkTarget(int folder, const std::string& name, const std::string& linuxPath, WholeFile::Owners owners,
               std::string& next)
{
    std::string target;
    if (owners == WholeFile::Owners::UsersOwn) {
        const FileDescriptor link(::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat st {};
        if (!link || ::fstat(link.get(), &st) != 0)
            return lastSystemError();
        if (!S_ISLNK(st.st_mode) || (st.st_uid != ::geteuid() && st.st_uid != 0))
            return syserr::AccessDenied;
        if (const int rc = LinkText::read(link.get(), "", target))
            return rc;
    } else if (const int rc = LinkText::read(folder, name, target)) {
        return rc;
    }
    if (target.empty())
        return syserr::PathNotFound;
    next = target[0] == '/' ? target : folderPart(linuxPath) + "/" + target;
    return syserr::Success;
}

// Where a path's file lies, links at its last name followed, and what is
// there (looked at without following).
struct Reached {
    FileDescriptor folder;
    std::string name;
    struct stat st {};
    bool exists = false;
};

int reach(std::string linuxPath, WholeFile::MissingFolders missing, WholeFile::Owners owners, Reached& out)
{
    for (int hops = 0;; ++hops) {
        FileDescriptor folder;
        std::string name;
        if (const int rc = openHoldingFolder(linuxPath, folder, name, missing, owners))
            return rc;
        struct stat st {};
        bool exists = true;
        if (::fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                return lastSystemError();
            exists = false;
        }
        if (exists && S_ISLNK(st.st_mode)) {
            if (hops >= MaxLinkHops)
                return syserr::PathNotFound;
            std::string next;
            if (const int rc = linkTarget(folder.get(), name, linuxPath, owners, next))
                return rc;
            linuxPath = std::move(next);
            continue;
        }
        if (exists && owners == WholeFile::Owners::UsersOwn && st.st_uid != ::geteuid())
            return syserr::AccessDenied;
        out.folder = std::move(folder);
        out.name = std::move(name);
        out.st = st;
        out.exists = exists;
        return syserr::Success;
    }
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string temporaryName(const std::string& name)
{
    // Seeded afresh each time: processes forked from one another draw
    // names of their own.
    std::mt19937 random{std::random_device{}()};
    std::string out = "." + name + std::string(TemporaryMark);
    for (std::size_t i = 0; i < TemporarySuffixLength; ++i)
        out += TemporaryLetters[random() % (sizeof TemporaryLetters - 1)];
    return out;
}

// Whether a hidden file that no lock tells about was last written so long
// ago that no live replacement can be writing it.
bool leftLongAgo(const struct stat& st)
{
    struct timespec now {};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0)
        return false;
    return static_cast<long long>(now.tv_sec) - static_cast<long long>(st.st_mtim.tv_sec) > WholeFile::LeftAfterSeconds;
}

// Removes the hidden files that replacements of `name` killed on the way
// left behind, and nothing else: a regular file of the exact pattern, the
// user's own (root no exception, so another user's file of that name
// stays), with no second link (a link to it elsewhere is the user's own
// file). A live replacement holds its file locked from before it has a
// name, so a file whose lock can be taken is one nobody works on; it goes
// while this side holds the lock, and only if the name still is that file.
// Where the file system has no lock service, age tells instead.
void removeLeftTemporaries(int folder, const std::string& name)
{
    FileDescriptor listing(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listing)
        return;
    FolderStream stream = FolderStream::fromDescriptor(listing);
    if (!stream)
        return;
    std::vector<std::string> left;
    while (const dirent* e = ::readdir(stream.get()))
        if (WholeFile::isTemporaryName(e->d_name, name))
            left.emplace_back(e->d_name);
    const uid_t user = ::geteuid();
    for (const std::string& candidate : left) {
        const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        FileDescriptor fd(::openat(folder, candidate.c_str(), O_RDONLY | flags));
        if (!fd && errno == EACCES)
            fd.reset(::openat(folder, candidate.c_str(), O_WRONLY | flags));
        struct stat held {};
        struct stat named {};
        if (!fd || ::fstat(fd.get(), &held) != 0 || !S_ISREG(held.st_mode) || held.st_uid != user || held.st_nlink != 1)
            continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 && (errno != ENOLCK || !leftLongAgo(held)))
            continue;  // a replacement is writing it
        if (::fstatat(folder, candidate.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(held, named)
            && named.st_nlink == 1)
            (void)::unlinkat(folder, candidate.c_str(), 0);
    }
}

// The new file of one replacement: open and locked, with its hidden name
// once it has one.
struct Temporary {
    FileDescriptor fd;
    std::string name;  // empty while it has none
};

// A file of no name in the folder, where the file system makes them.
int createUnnamed(int folder, mode_t mode, Temporary& temp, bool& unsupported)
{
    unsupported = false;
    FileDescriptor fd(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (!fd) {
        unsupported = errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL;
        return lastSystemError();
    }
    // Without a lock service the file goes unlocked (see LeftAfterSeconds).
    if (::flock(fd.get(), LOCK_EX) != 0 && errno != ENOLCK)
        return lastSystemError();
    temp.fd = std::move(fd);
    return syserr::Success;
}

// A file of a fresh hidden name. Between its making and its lock, another
// replacement may take it for one left behind and remove it: then it is
// given up for another name. Without a lock service it goes unlocked; any
// other failure of the lock removes it at once, so that nothing is left.
int createNamed(int folder, const std::string& name, mode_t mode, Temporary& temp)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string tempName = temporaryName(name);
        FileDescriptor fd(::openat(folder, tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode));
        if (!fd) {
            if (errno == EEXIST)
                continue;
            return lastSystemError();
        }
        struct stat held {};
        struct stat named {};
        if (::fstat(fd.get(), &held) != 0)
            return lastSystemError();
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK)
                continue;  // the other side removes it
            if (errno != ENOLCK) {
                const int failed = lastSystemError();
                if (::fstatat(folder, tempName.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(held, named))
                    (void)::unlinkat(folder, tempName.c_str(), 0);
                return failed;
            }
        }
        if (::fstatat(folder, tempName.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(held, named))
            continue;  // the other side removed it
        temp.fd = std::move(fd);
        temp.name = tempName;
        return syserr::Success;
    }
    return syserr::AccessDenied;
}

// Gives a file of no name a fresh hidden name beside the old file.
int nameUnnamed(int folder, const std::string& name, Temporary& temp)
{
    const std::string self = "/proc/self/fd/" + std::to_string(temp.fd.get());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string tempName = temporaryName(name);
        // Through /proc, as any user may; without it, as root may.
        int rc = ::linkat(AT_FDCWD, self.c_str(), folder, tempName.c_str(), AT_SYMLINK_FOLLOW);
        if (rc != 0 && errno != EEXIST)
            rc = ::linkat(temp.fd.get(), "", folder, tempName.c_str(), AT_EMPTY_PATH);
        if (rc == 0) {
            temp.name = tempName;
            return syserr::Success;
        }
        if (errno != EEXIST)
            return lastSystemError();
    }
    return syserr::AccessDenied;
}

// The last step of a replacement where the file system refuses to rename
// onto a name in use (fusefat from version 0.3, FAT through FUSE): the old
// file moves to a fresh hidden name of its own, the new one takes the name,
// and the old one goes. The old file is held locked throughout, so that a
// replacement beside this one leaves it alone under its hidden name. A
// failure puts the old file back. A crash between the two moves leaves both
// files under hidden names, which the next replacement removes as left
// behind; nothing ever renames onto another file.
int replaceStepwise(int folder, const std::string& name, const struct stat& old, const std::string& tempName)
{
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    FileDescriptor held(::openat(folder, name.c_str(), O_RDONLY | flags));
    if (!held && errno == EACCES)
        held.reset(::openat(folder, name.c_str(), O_WRONLY | flags));
    if (!held)
        return lastSystemError();
    struct stat now {};
    if (::fstat(held.get(), &now) != 0)
        return lastSystemError();
    // Another file took the name since it was looked at: it is not ours to move.
    if (!sameFile(now, old) || !S_ISREG(now.st_mode))
        return syserr::AccessDenied;
    if (::flock(held.get(), LOCK_EX | LOCK_NB) != 0)
        return lastSystemError();

    std::string aside;
    for (int attempt = 0; attempt < 100 && aside.empty(); ++attempt) {
        const std::string candidate = temporaryName(name);
        if (::renameat(folder, name.c_str(), folder, candidate.c_str()) == 0)
            aside = candidate;
        else if (errno != EEXIST)
            return lastSystemError();
    }
    if (aside.empty())
        return syserr::AccessDenied;
    if (::renameat(folder, tempName.c_str(), folder, name.c_str()) != 0) {
        const int failed = lastSystemError();
        (void)::renameat(folder, aside.c_str(), folder, name.c_str());
        return failed;
    }
    struct stat named {};
    if (::fstatat(folder, aside.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(named, now))
        (void)::unlinkat(folder, aside.c_str(), 0);
    return syserr::Success;
}

int replaceIn(const std::string& linuxPath, const std::string& bytes, const WholeFile::Writer& write,
              WholeFile::MissingFolders missing, WholeFile::Owners owners)
{
    // A link at the name is followed: renaming over it would put a file in
    // its place, so what it points to is written instead.
    Reached reached;
    if (const int rc = reach(linuxPath, missing, owners, reached))
        return rc;
    const FileDescriptor folder = std::move(reached.folder);
    const std::string name = std::move(reached.name);
    const struct stat old = reached.st;
    const bool exists = reached.exists;
    if (exists && (!S_ISREG(old.st_mode) || isReadOnlyMode(old.st_mode)))
        return syserr::AccessDenied;

    removeLeftTemporaries(folder.get(), name);

    // A new file is the user's alone (it holds where the user works); an
    // old file's bits follow.
    const mode_t mode = 0600;
    Temporary temp;
    bool unsupported = false;
    int rc = createUnnamed(folder.get(), mode, temp, unsupported);
    if (rc != syserr::Success && unsupported)
        rc = createNamed(folder.get(), name, mode, temp);
    if (rc != syserr::Success)
        return rc;
    auto fail = [&](int code) {
        if (!temp.name.empty())
            (void)::unlinkat(folder.get(), temp.name.c_str(), 0);
        return code;
    };
    if (exists) {
        // Owner where allowed (root, or the same owner), then the mode bits,
        // which a change of owner may have cleared.
        // A file system without modes (FAT through FUSE) has none to keep.
        // A refused change of owner leaves the file the saver's.
        [[maybe_unused]] const int owned = ::fchown(temp.fd.get(), old.st_uid, old.st_gid);
        if (::fchmod(temp.fd.get(), old.st_mode & 07777) != 0 && errno != ENOSYS && errno != EOPNOTSUPP)
            return fail(lastSystemError());
    }
    if (const int written = write(temp.fd.get(), bytes))
        return fail(written);
    if (::fsync(temp.fd.get()) != 0)
        return fail(lastSystemError());
    if (temp.name.empty())
        if (const int named = nameUnnamed(folder.get(), name, temp))
            return fail(named);
    if (::renameat(folder.get(), temp.name.c_str(), folder.get(), name.c_str()) != 0) {
        // Refused because the old file has the name, not replaced by it.
        if (errno != EEXIST || !exists)
            return fail(lastSystemError());
        if (const int stepwise = replaceStepwise(folder.get(), name, old, temp.name))
            return fail(stepwise);
    }
    // Flushed before: a late error at the close changes nothing on disk.
    (void)temp.fd.close();
    return syserr::Success;
}

}  // namespace

int WholeFile::read(const std::string& linuxPath, std::string& out, Owners owners)
{
    FileDescriptor fd;
    constexpr int ReadFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (owners == Owners::UsersOwn) {
        Reached reached;
        if (const int rc = reach(linuxPath, MissingFolders::Refuse, owners, reached))
            return rc;
        if (!reached.exists)
            return syserr::FileNotFound;
        fd.reset(::openat(reached.folder.get(), reached.name.c_str(), ReadFlags | O_NOFOLLOW));
    } else {
        FileDescriptor folder;
        std::string name;
        if (const int rc = openHoldingFolder(linuxPath, folder, name))
            return rc;
        fd.reset(::openat(folder.get(), name.c_str(), ReadFlags));
    }
    if (!fd)
        return errno == ENOENT ? syserr::FileNotFound : lastSystemError();
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return lastSystemError();
    if (!S_ISREG(st.st_mode) || (owners == Owners::UsersOwn && st.st_uid != ::geteuid()))
        return syserr::AccessDenied;
    // Read straight into the text, in one piece where the size holds.
    std::string text;
    std::size_t used = 0;
    text.resize(static_cast<std::size_t>(st.st_size) + 1);
    for (;;) {
        if (used == text.size())
            text.resize(text.size() * 2);
        const ssize_t n = ::read(fd.get(), text.data() + used, text.size() - used);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return lastSystemError();
        }
        if (n == 0)
            break;
        used += static_cast<std::size_t>(n);
    }
    text.resize(used);
    out = std::move(text);
    return syserr::Success;
}

int WholeFile::replace(const std::string& linuxPath, const std::string& bytes, const Writer& write,
                       MissingFolders folders, Owners owners)
{
    return replaceIn(linuxPath, bytes, write, folders, owners);
}

int WholeFile::replaceable(const std::string& linuxPath, Owners owners)
{
    Reached reached;
    if (const int rc = reach(linuxPath, MissingFolders::Refuse, owners, reached))
        return rc;
    if (!reached.exists)
        return syserr::FileNotFound;
    const struct stat& st = reached.st;
    return S_ISREG(st.st_mode) && !isReadOnlyMode(st.st_mode) ? syserr::Success : syserr::AccessDenied;
}

int WholeFile::writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return lastSystemError();
        }
        done += static_cast<std::size_t>(n);
    }
    return syserr::Success;
}

bool WholeFile::isTemporaryName(std::string_view candidate, std::string_view name)
{
    const std::size_t prefix = 1 + name.size() + TemporaryMark.size();
    if (candidate.size() != prefix + TemporarySuffixLength || candidate[0] != '.'
        || candidate.substr(1, name.size()) != name
        || candidate.substr(1 + name.size(), TemporaryMark.size()) != TemporaryMark)
        return false;
    for (const char c : candidate.substr(prefix))
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

}  // namespace stampwell
