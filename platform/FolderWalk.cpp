#include "platform/FolderWalk.h"

#include "platform/ErrorCodes.h"
#include "platform/LinuxPath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <utility>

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
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!isOneName(names[i], rules.storedNames))
            return failed(syserr::InvalidName);
        const std::string name = rules.nameIn ? rules.nameIn(fd.get(), names[i]) : names[i];
        const bool mayBeFile = rules.lastMayBeFile && i + 1 == names.size();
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
            if (!S_ISDIR(st.st_mode))
                break;
        }
        fd = std::move(next);
    }
    return {std::move(fd), syserr::Success};
}

}  // namespace stampwell
