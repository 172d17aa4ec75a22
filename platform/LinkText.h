#pragma once

#include <string>

namespace stampwell {

// The text of a symbolic link, which has no length limit of its own.
class LinkText {
public:
    // The text of the link `name` in the folder open as `folder` (AT_FDCWD:
    // the current folder, or any folder for an absolute name), read whole
    // however long it is. 0 or a Windows system error code; `out` is left
    // as it was on failure.
    [[nodiscard]] static int read(int folder, const std::string& name, std::string& out);
};

}  // namespace stampwell
