#pragma once

#include <string>
#include <vector>

namespace stampwell {

// Linux path texts as bytes. They are split at "/" only: "\" is a byte of
// a name like any other.
class LinuxPath {
public:
    // The names of a path, in order. The empty ones that "//" and a leading
    // or trailing "/" would give are left out; "." and ".." are kept.
    [[nodiscard]] static std::vector<std::string> names(const std::string& path);

    // Whether a text is one name as a folder stores it: not empty, not "."
    // or "..", and no "/" or NUL byte in it.
    [[nodiscard]] static bool isStoredName(const std::string& name);
};

}  // namespace stampwell
