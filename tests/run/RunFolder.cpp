/*
 * Resolves a folder once and enters it through the platform, throwing if either step fails;
 * snapshots of last-write times are then read straight from the file system by path, not through
 * the platform.
 */
#include "RunFolder.h"

#include <dirent.h>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>

namespace stampwell::test {

RunFolder::RunFolder(LinuxPlatform& platform, const std::string& linuxPath) : platform_(platform), path_(linuxPath)
{
    if (platform_.folderAt(linuxPath, folder_) != 0)
        throw std::runtime_error("no folder " + linuxPath);
    enter();
}

void RunFolder::enter()
{
    // Needed only for the call; the listing is dropped on return.
    FolderListing listing;
    if (platform_.enterAndList(folder_, listing, Listed::Files) != 0)
        throw std::runtime_error("cannot enter " + path_);
}

RunRows RunFolder::rowsOf(const std::vector<std::string>& names)
{
    // The row callback shares this copy, so the views it returns outlive the caller's vector.
    auto kept = std::make_shared<std::vector<std::string>>(names);
    return RunRows(RunRows::ranges(static_cast<int>(names.size()), false, {}),
                   [kept](int row) { return std::string_view((*kept)[static_cast<std::size_t>(row)]); });
}

RunFolder::State RunFolder::state() const
{
    State out;
    DIR* d = ::opendir(path_.c_str());
    if (d == nullptr)
        throw std::runtime_error("cannot list " + path_);
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st {};
        // A symbolic link gives its own time, not its target's; an entry that lstat fails on is
        // left out.
        if (::lstat((path_ + "/" + name).c_str(), &st) == 0)
            out[name] = {static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec};
    }
    ::closedir(d);
    return out;
}

}  // namespace stampwell::test
