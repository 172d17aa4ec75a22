/*
 * Walks from a start folder through a list of names, holding the folder reached so far and
 * replacing it as each step succeeds. The plain walk lets the kernel follow links; with
 * ownLinksOnly a second loop opens the links themselves, checks their owner and stacks the names
 * from their text to be walked in turn. Both loops check a caller's name, pass it through nameIn,
 * open it, make it if allowed and then step in. A failed step ends the walk with a code and no
 * folder, but folders already made stay.
 */
#include "platform/FolderWalk.h"

#include "platform/ErrorCodes.h"
#include "platform/LinkText.h"
#include "platform/LinuxPath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace stampwell {

namespace {

constexpr int FolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

bool isOneName(const std::string& name, bool stored)
{
    if (stored)
        return LinuxPath::isStoredName(name);
    return !name.empty() && name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

WalkedFolder failed(int error)
{
    return {FileDescriptor(), error};
}

constexpr int MaxLinkHops = 40;

// A name still to walk: the caller's, or one from a link's text.
struct PendingName {
    std::string name;
    bool callers = true;
};

// The walk with ownLinksOnly: each entry is opened without following it
// (O_PATH | O_NOFOLLOW) and looked at; a link of the user's own or root's
// is read from that entry and its names walked in its place.
WalkedFolder walkOwnLinks(FileDescriptor fd, std::span<const std::string> names, const FolderWalkRules& rules)
{
    const uid_t user = ::geteuid();
    // Used as a stack and filled backwards: with c pending, a link reading a/b pushes b, then a,
    // so the walk takes a, b, c.
    std::vector<PendingName> pending;  // the next one last
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        pending.push_back({*it, true});
    int hops = 0;
    while (!pending.empty()) {
        PendingName next = std::move(pending.back());
        pending.pop_back();
        // Taken after the pop, so when the final name is a link, the last name of its text counts
        // as last in turn.
        const bool last = pending.empty();
        if (next.callers && !isOneName(next.name, rules.storedNames))
            return failed(syserr::InvalidName);
        const std::string name = next.callers && rules.nameIn ? rules.nameIn(fd.get(), next.name) : next.name;
        constexpr int EntryFlags = O_PATH | O_NOFOLLOW | O_CLOEXEC;
        FileDescriptor entry(::openat(fd.get(), name.c_str(), EntryFlags));
        if (!entry && errno == ENOENT && rules.makeMissing && !(last && rules.lastMayBeFile)) {
            if (::mkdirat(fd.get(), name.c_str(), 0700) != 0 && errno != EEXIST)
                return failed(lastSystemError());
            // Opened again without following, so whatever another process put there first still
            // goes through the type and owner checks below.
            entry.reset(::openat(fd.get(), name.c_str(), EntryFlags));
        }
        if (!entry)
            return failed(lastSystemError());
        struct stat st {};
        if (::fstat(entry.get(), &st) != 0)
            return failed(lastSystemError());
        if (S_ISDIR(st.st_mode)) {
            fd = std::move(entry);
            continue;
        }
        if (!S_ISLNK(st.st_mode)) {
            if (last && rules.lastMayBeFile)
                break;
            return failed(syserr::PathNotFound);
        }
        if (st.st_uid != user && st.st_uid != 0)
            return failed(syserr::AccessDenied);
        // Counted over the whole walk, so links that point at each other end it: 40 are followed,
        // the 41st fails.
        if (++hops > MaxLinkHops)
            return failed(syserr::PathNotFound);
        std::string text;
        if (const int rc = LinkText::read(entry.get(), "", text))
            return failed(rc);
        if (text.empty())
            return failed(syserr::PathNotFound);
        // A relative text needs no reset, because fd is still the folder that holds the link.
        if (text.front() == '/') {
            fd.reset(::open("/", FolderFlags));
            if (!fd)
                return failed(lastSystemError());
        }
        const std::vector<std::string> linked = LinuxPath::names(text);
        for (auto it = linked.rbegin(); it != linked.rend(); ++it)
            pending.push_back({*it, false});
    }
    return {std::move(fd), syserr::Success};
}

}  // namespace

WalkedFolder FolderWalk::open(const std::string& start, std::span<const std::string> names)
{
    return open(start, names, FolderWalkRules{});
}

WalkedFolder FolderWalk::open(const std::string& start, std::span<const std::string> names,
                              const FolderWalkRules& rules)
{
    FileDescriptor fd(::open(start.c_str(), FolderFlags));
    if (!fd)
        return failed(lastSystemError());
    if (rules.ownLinksOnly)
        return walkOwnLinks(std::move(fd), names, rules);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!isOneName(names[i], rules.storedNames))
            return failed(syserr::InvalidName);
        const std::string name = rules.nameIn ? rules.nameIn(fd.get(), names[i]) : names[i];
        const bool mayBeFile = rules.lastMayBeFile && i + 1 == names.size();
        // Without O_DIRECTORY a last name that is a file opens too; the fstat below then tells the
        // two cases apart.
        FileDescriptor next(::openat(fd.get(), name.c_str(), mayBeFile ? O_PATH | O_CLOEXEC : FolderFlags));
        if (!next && errno == ENOENT && rules.makeMissing && !mayBeFile) {
            // Another process may make it at the same time.
            if (::mkdirat(fd.get(), name.c_str(), 0700) != 0 && errno != EEXIST)
                return failed(lastSystemError());
            next.reset(::openat(fd.get(), name.c_str(), FolderFlags));
        }
        if (!next)
            return failed(lastSystemError());
        if (mayBeFile) {
            struct stat st {};
            if (::fstat(next.get(), &st) != 0)
                return failed(lastSystemError());
            // fd has not moved yet, so the walk ends at the folder that was searched for this
            // name.
            if (!S_ISDIR(st.st_mode))
                break;
        }
        fd = std::move(next);
    }
    return {std::move(fd), syserr::Success};
}

}  // namespace stampwell
