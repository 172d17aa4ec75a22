#pragma once

#include <string>

namespace stampwell {

// A folder of the user's cache that the program fills and clears (the
// help's search index, over a copy of the collection), handled without ever
// following a link at it or below it: a link found where the folder should
// be is removed itself, never what it points to, and clearing the folder
// removes links as names. Above it, links of the user's own or root's are
// followed (a ~/.cache moved to another disk), another user's are not.
// Paths are Linux paths as bytes; results are Windows system error codes.
class CacheFolder {
public:
    // 0 when `linuxPath` is a folder (no link) of the user's own (effective
    // id) that no other user may write, in a folder of the user's own.
    [[nodiscard]] static int usable(const std::string& linuxPath);
    // Makes `linuxPath` an empty folder of the user's own, mode 0700: what
    // was there is removed first (a link or a file itself, a folder of the
    // user's with all it holds), and missing folders above are made, 0700.
    // The folder that holds it must be the user's own (else 5).
    [[nodiscard]] static int remake(const std::string& linuxPath);
};

}  // namespace stampwell
