#pragma once

#include <stdexcept>
#include <string>
#include <unistd.h>

namespace stampwell::test {

// Makes a folder the process's current folder and goes back afterwards, so
// that bare file names resolve the way the program resolves them.
class ScopedCurrentFolder {
public:
    explicit ScopedCurrentFolder(const std::string& path)
    {
        char buffer[4096];
        if (!::getcwd(buffer, sizeof buffer))
            throw std::runtime_error("getcwd failed");
        old_ = buffer;
        if (::chdir(path.c_str()) != 0)
            throw std::runtime_error("chdir failed: " + path);
    }
    ~ScopedCurrentFolder() { (void)::chdir(old_.c_str()); }
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

private:
    std::string old_;
};

}  // namespace stampwell::test
