/*
 * Stands in front of the C library's renameat and, while switched on, refuses a rename whose new
 * name exists. The switch and the count are shared by the whole process, so only one object should
 * live at a time: the first one destroyed ends the refusing.
 */
#include "support/RefusingRenames.h"

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

std::atomic<bool> refusing{false};
std::atomic<int> refusals{0};

using RenameAt = int (*)(int, const char*, int, const char*);

RenameAt libcRenameAt()
{
    // RTLD_NEXT skips the definition below, which would otherwise call itself. The lookup happens
    // once.
    static const auto next = reinterpret_cast<RenameAt>(::dlsym(RTLD_NEXT, "renameat"));
    return next;
}

}  // namespace

// Takes the place of the C library's renameat in the test program.
extern "C" int renameat(int oldFolder, const char* oldName, int newFolder, const char* newName)
{
    struct stat st {};
    // Links are not followed, so one that leads nowhere still counts as an existing name.
    if (refusing && ::fstatat(newFolder, newName, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        ++refusals;
        errno = EEXIST;
        return -1;
    }
    const RenameAt next = libcRenameAt();
    if (next == nullptr) {
        errno = ENOSYS;
        return -1;
    }
    return next(oldFolder, oldName, newFolder, newName);
}

namespace stampwell::test {

RefusingRenames::RefusingRenames()
{
    refusals = 0;
    refusing = true;
}

RefusingRenames::~RefusingRenames()
{
    refusing = false;
}

int RefusingRenames::refused()
{
    return refusals;
}

}  // namespace stampwell::test
