#include "support/WorkingFolder.h"

#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace stampwell::test {

WorkingFolder::WorkingFolder(const std::string& path) : previous_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (!previous_)
        throw std::runtime_error("cannot open the current folder");
    if (::chdir(path.c_str()) != 0)
        throw std::runtime_error("cannot enter " + path);
}

WorkingFolder::~WorkingFolder()
{
    if (::fchdir(previous_.get()) != 0)
        (void)::chdir("/");  // never stay inside a folder that is about to go
}

}  // namespace stampwell::test
