#pragma once

#include "app/RunRows.h"
#include "platform/LinuxPlatform.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace stampwell::test {

// A folder of files for runs, entered through the platform as the window
// enters it, and what the tests compare: every name with its last-write
// time to the nanosecond.
class RunFolder {
public:
    RunFolder(LinuxPlatform& platform, const std::string& linuxPath);

    const FolderPath& folder() const { return folder_; }
    // Enters the folder again (a run leaves the process there).
    void enter();
    // Rows of every given name, in the given order.
    static RunRows rowsOf(const std::vector<std::string>& names);

    // Name -> (seconds, nanoseconds) of every entry.
    using State = std::map<std::string, std::pair<long long, long>>;
    State state() const;

private:
    LinuxPlatform& platform_;
    std::string path_;
    FolderPath folder_;
};

}  // namespace stampwell::test
