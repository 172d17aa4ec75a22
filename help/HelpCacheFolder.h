#pragma once

#include <string>

namespace stampwell {

// Where the help's search index is built when the one installed with the
// collection cannot be used: a folder of the user's cache, one for each
// collection, so that the installed files are only ever read. Paths are
// bytes.
class HelpCacheFolder {
public:
    // `cacheHome` and `home` are the values of XDG_CACHE_HOME and HOME,
    // empty where unset. Gives <cache>/stampwell/help-<16 hex digits of the
    // collection path's hash>, where <cache> is `cacheHome` when it is an
    // absolute path and `home` + "/.cache" otherwise; empty when neither
    // gives an absolute folder, and the index is then built nowhere.
    static std::string forCollection(const std::string& collection, const std::string& cacheHome,
                                     const std::string& home);
};

}  // namespace stampwell
