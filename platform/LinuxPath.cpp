/*
 * Cuts a path's bytes into names and tests single names, on the text alone, without asking the
 * file system.
 */
#include "platform/LinuxPath.h"

namespace stampwell {

std::vector<std::string> LinuxPath::names(const std::string& path)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    // Runs one past the last byte so the end closes the final name: "a//b" gives "a" at 1, nothing
    // at 2, "b" at 4.
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (i > start)
                out.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

bool LinuxPath::isStoredName(const std::string& name)
{
    // A NUL would cut the name short in system calls taking C strings.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
        && name.find('\0') == std::string::npos;
}

}  // namespace stampwell
