#pragma once

#include <string>

namespace stampwell::test {

// The built help collection as an install puts it into the program's
// folder: the collection, its documentation and its search index, with the
// files' times kept.
class InstalledHelp {
public:
    // `builtCollection` is the build's Stampwell.qhc; the index lies in
    // ".Stampwell/" beside it.
    static void copy(const std::string& builtCollection, const std::string& folder);
};

}  // namespace stampwell::test
