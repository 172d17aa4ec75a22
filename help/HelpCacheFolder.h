#pragma once

#include <string>

#include "platform/ProgramPlaces.h"

namespace stampwell {

// Where the help's search index is built when the one installed with the
// collection cannot be used: a folder of the user's cache, one for each
// collection, so that the installed files are only ever read. Paths are
// bytes.
class HelpCacheFolder {
public:
    // Gives <cache>/stampwell/help-<16 hex digits of the collection path's
    // hash>, where <cache> is XDG_CACHE_HOME when it is an absolute path and
    // HOME + "/.cache" otherwise, as `places` gives the two; empty when
    // neither gives an absolute folder, and the index is then built nowhere.
    static std::string forCollection(const std::string& collection, ProgramPlaces& places);
};

}  // namespace stampwell
