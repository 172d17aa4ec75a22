#pragma once

#include <functional>
#include <string>

namespace stampwell {

// Where the program finds its help collection: beside the program file when
// installed, in the build tree when the build tree's own program runs.
// Paths are bytes.
class HelpFile {
public:
    static constexpr const char* FileName = "Stampwell.qhc";

    // `programFolder` is the folder of the running program file, links
    // resolved. Gives the first place that holds a collection the program
    // may show, or the place beside the program when none does: the help
    // file is always set, and a missing one shows nothing. `usable` tells
    // whether a path names such a collection (OwnedFile::safe: root's or
    // the user's, and nobody else may write it or its folder).
    //
    // The build tree's program, and only it, also finds the collection the
    // build made in its own folder: a copy of the program elsewhere (an
    // install, a copy in /tmp) never looks beyond its own folder. The
    // package's build has no build tree to name.
    static std::string locate(const std::string& programFolder, const std::function<bool(const std::string&)>& usable);
    // As above, with the build tree's program folder and help folder given
    // (empty: none).
    static std::string locate(const std::string& programFolder, const std::function<bool(const std::string&)>& usable,
                              const std::string& buildProgramFolder, const std::string& buildHelpFolder);
    // The folder part of a program file's path.
    static std::string folderOf(const std::string& programFile);
};

}  // namespace stampwell
