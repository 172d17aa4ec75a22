/*
 * Checks or rebuilds a single folder through an open descriptor of its parent, so later steps name
 * the entry relative to that descriptor and do not walk the full path again. Both public calls
 * start with openParent, which yields the parent and the last name. From there one only inspects
 * the entry, while the other empties an existing folder by recursion or makes a new one. Failures
 * travel back as system error codes, with 0 for success.
 */
#include "platform/CacheFolder.h"

#include "platform/ErrorCodes.h"
#include "platform/FileDescriptor.h"
#include "platform/FolderStream.h"
#include "platform/FolderWalk.h"
#include "platform/LinuxPath.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <span>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace stampwell {

namespace {

// Opens the folder that holds the path's last name: reached through links
// of the user's or root's only, and the user's own.
int openParent(const std::string& linuxPath, bool makeMissing, FileDescriptor& parent, std::string& name)
{
    if (linuxPath.empty() || linuxPath.front() != '/' || linuxPath.find('\0') != std::string::npos)
        return syserr::InvalidName;
    const std::vector<std::string> names = LinuxPath::names(linuxPath);
    // Without a real last name there is no entry in a parent to inspect, remove or make.
    if (names.empty() || names.back() == "." || names.back() == "..")
        return syserr::InvalidName;
    FolderWalkRules rules;
    rules.makeMissing = makeMissing;
    rules.ownLinksOnly = true;
    // The last name is left out of the walk: for /a/b/c only a and b are opened, and c goes back
    // to the caller unresolved, so a link there is not followed.
    WalkedFolder walked = FolderWalk::open("/", std::span(names).first(names.size() - 1), rules);
    if (walked.error)
        return walked.error;
    struct stat st {};
    if (::fstat(walked.folder.get(), &st) != 0)
        return lastSystemError();
    // A folder's owner can rename or replace what it holds, so a parent owned by someone else is
    // refused.
    if (st.st_uid != ::geteuid())
        return syserr::AccessDenied;
    // The outputs are set only after every check has passed; on an error the caller's variables
    // stay as they were.
    parent = std::move(walked.folder);
    name = names.back();
    return syserr::Success;
}

// Removes everything in the folder open as `folder`, never following a
// link: each entry is looked at as it is, a folder opened with O_NOFOLLOW
// and emptied through its own descriptor.
int removeContents(int folder)
{
    // Opening "." anew gives the listing its own read position, and leaves the caller's descriptor
    // free for the removals.
    FileDescriptor listing(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listing)
        return lastSystemError();
    FolderStream stream = FolderStream::fromDescriptor(listing);
    if (!stream)
        return lastSystemError();
    // All names are collected before anything is removed, because deleting entries while readdir
    // runs may disturb the listing.
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(stream.get())) {
        const std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    // One failure does not stop the loop: the other entries are still removed, and the last error
    // met is returned.
    int result = syserr::Success;
    for (const std::string& name : names) {
        if (::unlinkat(folder, name.c_str(), 0) == 0)
            continue;
        // These two are how unlinkat may refuse a folder; any other error is final for this entry.
        if (errno != EISDIR && errno != EPERM) {
            result = lastSystemError();
            continue;
        }
        FileDescriptor inner(::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!inner) {
            result = lastSystemError();
            continue;
        }
        if (const int rc = removeContents(inner.get()))
            result = rc;
        if (::unlinkat(folder, name.c_str(), AT_REMOVEDIR) != 0)
            result = lastSystemError();
    }
    return result;
}

}  // namespace

int CacheFolder::usable(const std::string& linuxPath)
{
    FileDescriptor parent;
    std::string name;
    if (const int rc = openParent(linuxPath, false, parent, name))
        return rc;
    struct stat st {};
    if (::fstatat(parent.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return lastSystemError();
    // 022 is the write bit of group and others: mode 0755 passes, 0775 is refused with 5.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 022) != 0)
        return syserr::AccessDenied;
    return syserr::Success;
}

int CacheFolder::remake(const std::string& linuxPath)
{
    FileDescriptor parent;
    std::string name;
    if (const int rc = openParent(linuxPath, true, parent, name))
        return rc;
    struct stat st {};
    if (::fstatat(parent.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISDIR(st.st_mode)) {
            // A link or a file: the name goes, never what a link points to.
            if (::unlinkat(parent.get(), name.c_str(), 0) != 0)
                return lastSystemError();
        } else {
            if (st.st_uid != ::geteuid())
                return syserr::AccessDenied;
            FileDescriptor folder(
                ::openat(parent.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!folder)
                return lastSystemError();
            // The folder itself stays and only its contents go. If something could not be removed,
            // the mode is left unchanged.
            if (const int rc = removeContents(folder.get()))
                return rc;
            return ::fchmod(folder.get(), 0700) == 0 ? syserr::Success : lastSystemError();
        }
    } else if (errno != ENOENT) {
        return lastSystemError();
    }
    // Reached when nothing was there or a non-folder was just unlinked. A name that reappears
    // meanwhile makes this fail with 80 and is not reused.
    if (::mkdirat(parent.get(), name.c_str(), 0700) != 0)
        return lastSystemError();
    return syserr::Success;
}

}  // namespace stampwell
