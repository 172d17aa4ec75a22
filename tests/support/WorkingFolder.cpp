/*
 * Keeps the old current folder as an open descriptor rather than a path, so that the way back
 * still works after that folder is renamed.
 */
#include "support/WorkingFolder.h"

#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace stampwell::test {

WorkingFolder::WorkingFolder(const std::string& path) : previous_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (!previous_)
        throw std::runtime_error("cannot open the current folder");
    // Must follow the open: from here on "." means the new folder.
    if (::chdir(path.c_str()) != 0)
        throw std::runtime_error("cannot enter " + path);
}

WorkingFolder::~WorkingFolder()
{
    // Never stay inside a folder that is about to go.
    if (::fchdir(previous_.get()) != 0 && ::chdir("/") != 0)
        std::perror("WorkingFolder: cannot leave the folder");
}

}  // namespace stampwell::test
