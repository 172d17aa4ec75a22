#pragma once

#include <string>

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
};

}  // namespace stampwell
