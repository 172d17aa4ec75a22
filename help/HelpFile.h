#pragma once

#include <functional>
#include <string>

namespace stampwell {

// Where the program finds its help collection: beside the program file when
// installed, in the build tree when run from there. Paths are bytes.
class HelpFile {
public:
    static constexpr const char* FileName = "Stampwell.qhc";

    // `programFolder` is the folder of the running program file, links
    // resolved. Gives the first place that holds the collection, or the
    // place beside the program when none does: the help file is always set,
    // and a missing one shows nothing.
    // `isFile` tells whether a path names a regular file.
    static std::string locate(const std::string& programFolder, const std::function<bool(const std::string&)>& isFile);
    // The folder part of a program file's path.
    static std::string folderOf(const std::string& programFile);
};

}  // namespace stampwell
