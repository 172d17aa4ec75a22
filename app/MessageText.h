#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace stampwell {

class MessageText {
public:
    // The text an error box shows: one "." appended when the last
    // character's code is above that of "." (46).
    static std::string forErrorBox(const std::string& message);

    // A folder named from outside the window (its command line, a drop)
    // that cannot be opened: the folder as the program shows folders, and
    // why. A NUL in it is shown as "%00", as an address encodes it.
    static std::string cannotOpenFolder(const std::string& folder, const std::string& reason);

    // Why a path with a NUL in a name cannot be opened.
    static std::string nulInName();

    // A change of case that could give a file neither its new name nor its
    // old one back: the file's name, the name it was to have and the
    // temporary name it was left under.
    static std::string leftUnderTemporaryName(const std::string& name, const std::string& newName,
                                              const std::string& leftAt);

    // The question before an undo: the run's date and time as the user's
    // locale writes them, its folder, and what it changed.
    static std::string undoQuestion(const std::string& when, const std::string& folder, std::size_t dates,
                                    std::size_t names);
    // The files an undo left, each with its reason; the first few are named.
    static std::string undoLeft(const std::vector<std::pair<std::string, std::string>>& left);
    static constexpr std::size_t NamedLeft = 10;
    // A run whose folder cannot be entered now.
    static std::string undoFolderUnreachable(const std::string& folder, const std::string& reason);
    // Files that a run cut short left under their temporary names.
    static std::string repairStuck(const std::vector<std::string>& paths);
};

}  // namespace stampwell
