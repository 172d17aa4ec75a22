/*
 * Makes a uniquely named folder under TMPDIR, or under /tmp when that is unset or empty, and
 * deletes the tree on destruction. The helpers build their paths through file() and then create,
 * stamp or stat what is there. They throw on failure, while the destructor's walk and removal put
 * errors in an error_code.
 */
#include "support/TempFolder.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace stampwell::test {

TempFolder::TempFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/stampwell-test-XXXXXX";
    // Replaces the six X's in place, so pattern holds the real path afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ec;
    // Give back write bits first so that read-only fixtures can go, the
    // folder itself included.
    ::chmod(path_.c_str(), 0700);
    // Each entry gets its bits before increment() descends into it, so a folder that could not be
    // listed can be by then.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        ::chmod(it->path().c_str(), 0700);
    std::filesystem::remove_all(path_, ec);
}

std::string TempFolder::file(const std::string& name) const
{
    return path_ + "/" + name;
}

std::string TempFolder::makeFile(const std::string& name, const std::string& content) const
{
    const std::string p = file(name);
    std::ofstream out(p, std::ios::binary);
    out << content;
    if (!out)
        throw std::runtime_error("cannot create " + p);
    return p;
}

std::string TempFolder::makeFolder(const std::string& name) const
{
    const std::string p = file(name);
    // Makes missing parents too; a folder that is already there is no error.
    std::filesystem::create_directories(p);
    return p;
}

void TempFolder::setMtime(const std::string& name, long long seconds, long nanoseconds) const
{
    timespec times[2];
    times[0].tv_sec = 0;
    // Leaves the access time as it is.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(seconds);
    times[1].tv_nsec = nanoseconds;
    if (utimensat(AT_FDCWD, file(name).c_str(), times, 0) != 0)
        throw std::runtime_error("utimensat failed on " + name);
}

long long TempFolder::mtime(const std::string& name) const
{
    struct stat st {};
    if (::stat(file(name).c_str(), &st) != 0)
        throw std::runtime_error("stat failed on " + name);
    // Whole seconds only: 5 s and 900000000 ns reads back as 5.
    return st.st_mtim.tv_sec;
}

}  // namespace stampwell::test
