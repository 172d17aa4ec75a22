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
};

}  // namespace stampwell
