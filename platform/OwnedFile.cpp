/*
 * Finds whether a file can be taken as the program's own by walking to its folder, then putting
 * the folder and the file to the same test of owner and mode bits. Both are looked at through the
 * descriptor the walk opened.
 */
#include "platform/OwnedFile.h"

#include "platform/FolderWalk.h"
#include "platform/LinuxPath.h"

#include <fcntl.h>
#include <span>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace stampwell {

namespace {

bool rootsOrUsers(const struct stat& st)
{
    return (st.st_uid == 0 || st.st_uid == ::geteuid()) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

bool OwnedFile::safe(const std::string& linuxPath)
{
    if (linuxPath.empty() || linuxPath.front() != '/' || linuxPath.find('\0') != std::string::npos)
        return false;
    const std::vector<std::string> names = LinuxPath::names(linuxPath);
    if (names.empty())
        return false;
    FolderWalkRules rules;
    rules.ownLinksOnly = true;
    // The last name stays out of the walk: for "/a/b/c" it opens /a/b, and c is looked up from
    // there.
    const WalkedFolder walked = FolderWalk::open("/", std::span(names).first(names.size() - 1), rules);
    struct stat folder {};
    struct stat file {};
    return walked.error == 0 && ::fstat(walked.folder.get(), &folder) == 0 && rootsOrUsers(folder)
        && ::fstatat(walked.folder.get(), names.back().c_str(), &file, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISREG(file.st_mode) && rootsOrUsers(file);
}

}  // namespace stampwell
