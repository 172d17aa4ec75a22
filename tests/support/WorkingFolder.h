#pragma once

#include <string>

namespace stampwell::test {

// Makes a folder the process's current folder for its lifetime and then
// returns to the one that was current before.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& path);
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    int previous_;  // descriptor of the folder to return to
};

}  // namespace stampwell::test
