#pragma once

#include "platform/FileDescriptor.h"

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
    FileDescriptor previous_;  // the folder to return to
};

}  // namespace stampwell::test
