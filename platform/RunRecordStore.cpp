/*
 * Keeps one file per run in a folder of the user's, and uses a lock on each file to tell a run
 * still going from one that ended. Creating, listing and taking a record each begin by opening
 * that folder afresh, making it where missing, and then work relative to its descriptor rather
 * than to a path. The locked descriptor moves into the object handed to the caller, which carries
 * the lock from then on. The identity queries look at the process's current folder and touch no
 * record.
 */
#include "platform/RunRecordStore.h"

#include "platform/ErrorCodes.h"
#include "platform/MappedRunRecord.h"
#include "platform/TakenRunRecord.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace stampwell {

namespace {

constexpr long FuseMagic = 0x65735546;

// Unset, empty and relative values are all passed over alike, so stateFolder goes on to its next
// source.
bool usable(const std::optional<std::string>& path)
{
    return path && !path->empty() && path->front() == '/';
}

// Opens (making where missing) one folder below `at`; `own`: it must be
// the user's own and writable by nobody else.
int openBelow(int at, const std::string& name, bool own, FileDescriptor& out)
{
    // EEXIST is no failure: an earlier run or another copy may have made the folder. Whatever has
    // the name is judged by the openat below, which refuses a link or anything else that is not a
    // folder.
    if (::mkdirat(at, name.c_str(), 0700) != 0 && errno != EEXIST)
        return lastSystemError();
    FileDescriptor fd(::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd)
        return lastSystemError();
    // Checked on the open descriptor, not by name, so the folder judged is the very one handed
    // out.
    if (own) {
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0)
            return lastSystemError();
        if (st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
            return syserr::AccessDenied;
    }
    out = std::move(fd);
    return syserr::Success;
}

// The time comes first, in UTC and in zero-padded fields of fixed width, so that sorting names as
// text sorts them by time; listRecords relies on this. The process id and the random number keep
// apart names made at the same instant.
std::string recordName()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::tm utc{};
    ::gmtime_r(&now.tv_sec, &utc);
    std::random_device device;
    char name[80];
    // tm_year counts from 1900 and tm_mon from 0: 124 and 0 are written as "202401".
    std::snprintf(name, sizeof name, "%04d%02d%02dT%02d%02d%02d.%09ldZ-%ld-%08x.run", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<long>(now.tv_nsec),
                  static_cast<long>(::getpid()), device());
    return name;
}

bool isRecordName(const std::string& name)
{
    // The length test comes first because size() - 4 would wrap round for a shorter name.
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".run") == 0 && name.front() != '.';
}

}  // namespace

RunRecordStore::RunRecordStore(std::string state) : state_(std::move(state)) {}

std::string RunRecordStore::stateFolder(const std::optional<std::string>& xdgStateHome,
                                        const std::optional<std::string>& home, const std::string& databaseHome)
{
    if (usable(xdgStateHome))
        return *xdgStateHome;
    if (usable(home))
        return *home + "/.local/state";
    if (!databaseHome.empty() && databaseHome.front() == '/')
        return databaseHome + "/.local/state";
    // openFolder answers an empty state folder with PathNotFound, so no record is made or read
    // then.
    return {};
}

int RunRecordStore::openFolder(FileDescriptor& out) const
{
    if (state_.empty() || state_.front() != '/')
        return syserr::PathNotFound;
    // The state folder and those above it, made where missing, as mkdir -p.
    FileDescriptor at(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!at)
        return lastSystemError();
    // Each round takes the name between `from` and the next slash. For "/home//me" the first is
    // "home" (1 to 5); at 6 the slash stands at `from` itself, so the empty name is skipped; then
    // comes "me" (7 to 9).
    std::size_t from = 1;
    while (from < state_.size()) {
        std::size_t slash = state_.find('/', from);
        if (slash == std::string::npos)
            slash = state_.size();
        if (slash > from) {
            FileDescriptor next;
            if (::mkdirat(at.get(), state_.substr(from, slash - from).c_str(), 0700) != 0 && errno != EEXIST)
                return lastSystemError();
            // Links are followed and owners not checked here, unlike in openBelow: folders this
            // high up may rightly belong to root, as /home does.
            next.reset(
                ::openat(at.get(), state_.substr(from, slash - from).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (!next)
                return lastSystemError();
            at = std::move(next);
        }
        from = slash + 1;
    }
    FileDescriptor program;
    if (const int refused = openBelow(at.get(), "stampwell", true, program))
        return refused;
    return openBelow(program.get(), "runs", true, out);
}

int RunRecordStore::createRecord(std::unique_ptr<RunRecordFile>& out)
{
    FileDescriptor folder;
    if (const int refused = openFolder(folder))
        return refused;
    // Only a name that is already taken leads to another try, with a new name; other failures end
    // the call at once.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::string name = recordName();
        // A file opened this way has no name until linkat gives it one, so a listing cannot come
        // upon it before it is locked. When this fails for whatever reason, a file with a name is
        // made instead.
        FileDescriptor fd(::openat(folder.get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
        const bool unnamed = fd.valid();
        if (!unnamed)
            fd.reset(::openat(folder.get(), name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd) {
            if (errno == EEXIST)
                continue;
            return lastSystemError();
        }
        // Held before it has a name: no other copy ever takes it for the
        // record of a run that ended.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
            return lastSystemError();
        if (unnamed) {
            char path[40];
            std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd.get());
            // AT_SYMLINK_FOLLOW makes linkat link the open file that the /proc entry leads to, not
            // the entry itself. linkat never replaces an existing name, so a clash shows as
            // EEXIST.
            if (::linkat(AT_FDCWD, path, folder.get(), name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
                if (errno == EEXIST)
                    continue;
                return lastSystemError();
            }
        }
        out = std::make_unique<MappedRunRecord>(std::move(fd), std::move(folder), name);
        return syserr::Success;
    }
    return syserr::FileExists;
}

int RunRecordStore::listRecords(std::vector<RunRecordInfo>& out)
{
    out.clear();
    FileDescriptor folder;
    if (const int refused = openFolder(folder))
        return refused;
    // The stream takes over the descriptor it is given and closedir closes it, so it gets a
    // duplicate; `folder` must stay open for fstatat.
    DIR* d = ::fdopendir(::dup(folder.get()));
    if (d == nullptr)
        return lastSystemError();
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (!isRecordName(name))
            continue;
        // Leaves out links, folders and an entry removed since readdir returned it.
        struct stat st {};
        if (::fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        // st_blocks counts units of 512 bytes, so this is the room taken on disk, not the length:
        // 8 blocks give 4096, even for a file of 10 bytes.
        out.push_back({name, static_cast<std::uint64_t>(st.st_blocks) * 512});
    }
    ::closedir(d);
    std::sort(out.begin(), out.end(), [](const RunRecordInfo& a, const RunRecordInfo& b) { return a.name < b.name; });
    return syserr::Success;
}

int RunRecordStore::takeRecord(const std::string& name, bool readBytes, std::unique_ptr<HeldRunRecord>& out)
{
    // A name with a slash could lead openat out of the records' folder.
    if (!isRecordName(name) || name.find('/') != std::string::npos)
        return syserr::InvalidName;
    FileDescriptor folder;
    if (const int refused = openFolder(folder))
        return refused;
    FileDescriptor fd(::openat(folder.get(), name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!fd)
        return lastSystemError();
    // LOCK_NB answers at once rather than waiting for a run to end. EWOULDBLOCK means that the
    // lock is held through another open of the file, which callers must be able to tell from a
    // real failure.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? syserr::SharingViolation : lastSystemError();
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return lastSystemError();
    // Removed by the copy that held it while this one waited to open it.
    if (st.st_nlink == 0)
        return syserr::FileNotFound;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return syserr::AccessDenied;
    std::string bytes;
    if (readBytes) {
        bytes.resize(static_cast<std::size_t>(st.st_size));
        // pread may give less than asked, so reading goes on from `done`. If the file turns out
        // shorter than st_size said, the loop stops at 0 and the buffer is cut to what was read.
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::pread(fd.get(), bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return lastSystemError();
            if (n == 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        bytes.resize(done);
    }
    out = std::make_unique<TakenRunRecord>(std::move(fd), std::move(folder), name, std::move(bytes));
    return syserr::Success;
}

FileIdentity RunRecordStore::nameIdentity(const std::string& name)
{
    FileIdentity identity;
    struct stat st {};
    if (::fstatat(AT_FDCWD, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return identity;
    identity.device = static_cast<std::uint64_t>(st.st_dev);
    identity.inode = static_cast<std::uint64_t>(st.st_ino);
    identity.known = true;
    return identity;
}

// The two lookups fail independently: without stat the identity is not marked known, and
// stableInodes stays true unless statfs succeeds and reports FUSE.
RunFolderFacts RunRecordStore::currentFolderFacts()
{
    RunFolderFacts facts;
    struct stat st {};
    if (::stat(".", &st) == 0) {
        facts.identity.device = static_cast<std::uint64_t>(st.st_dev);
        facts.identity.inode = static_cast<std::uint64_t>(st.st_ino);
        facts.identity.known = true;
    }
    struct statfs fs {};
    if (::statfs(".", &fs) == 0 && static_cast<long>(fs.f_type) == FuseMagic)
        facts.stableInodes = false;
    return facts;
}

}  // namespace stampwell
