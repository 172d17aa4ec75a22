#pragma once

#include <string>

namespace stampwell::test {

// A folder and everything below it as text, one line per entry in name
// order: its path relative to the folder (the folder itself is "."), kind,
// mode, size, last-write and change times to the nanosecond. Two reads are
// equal only when nothing in the folder was created, removed, renamed,
// written or had its attributes changed in between; reading a file does not
// change it.
class FolderState {
public:
    static std::string read(const std::string& path);
};

}  // namespace stampwell::test
