#pragma once

#include <string>

namespace stampwell {

// Where the settings file lives: beside the program's executable.
class SettingsPath {
public:
    static constexpr const char* FileName = "Stampwell.INI";

    // The executable's folder (its full path up to the last backslash or
    // colon, which stays) followed by the settings file's name.
    static std::string besideExecutable(const std::string& executablePath);
};

}  // namespace stampwell
