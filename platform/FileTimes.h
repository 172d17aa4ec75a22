#pragma once

#include "platform/Platform.h"

#include <string>

namespace stampwell {

// Reading and setting a file's last-write time. Names are bytes, resolved
// against the process's current folder and never split or re-encoded. Only
// regular files qualify. Opens never block: a FIFO or device put in a file's
// place is refused rather than waited on. Nothing is locked; another program
// may hold the file open. Results are Windows system error codes.
class FileTimes {
public:
    // The last-write time (UTC, with nanoseconds).
    static int read(const std::string& name, FileTime& out);

    // Sets the last-write time through a descriptor opened for writing,
    // leaving the access time as it was. A file whose mode has no write bit
    // (the read-only attribute) is refused with 5, for root as well.
    static int write(const std::string& name, const FileTime& time);
};

}  // namespace stampwell
