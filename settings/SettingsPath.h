#pragma once

#include <string>

#include "platform/ProgramPlaces.h"

namespace stampwell {

// Where the settings file lives. A copy of the program in a folder of the
// user's own (the user who runs it owns the folder, and is not root) keeps
// its settings beside itself: a portable copy. Every other copy, above all
// one installed in a folder of the system (root owns it), keeps them in the
// user's configuration folder, $XDG_CONFIG_HOME/stampwell, or
// ~/.config/stampwell where that is not set, empty or not absolute.
class SettingsPath {
public:
    static constexpr const char* FileName = "Stampwell.INI";
    static constexpr const char* FolderName = "stampwell";

    // The settings file's Linux path. Without any home folder, the bare file
    // name, which no read or write takes.
    static std::string of(ProgramPlaces& places);
};

}  // namespace stampwell
