#pragma once

#include <string>

namespace stampwell {

// Whether a file the program takes as its own (the help collection, whose
// pages and links it shows) can have been put there or changed by another
// user. Paths are Linux paths as bytes.
class OwnedFile {
public:
    // True when `linuxPath` is a regular file (no link) of root's or of the
    // user who runs the program (effective id) that no other user may write
    // (no group or other write bit), in a folder of root's or the user's
    // that no other user may write, reached through links of root's or the
    // user's only. A copy of the program in /tmp, or in any folder open to
    // all, has no such file beside it.
    [[nodiscard]] static bool safe(const std::string& linuxPath);
};

}  // namespace stampwell
