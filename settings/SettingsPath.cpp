#include "settings/SettingsPath.h"

namespace stampwell {

std::string SettingsPath::besideExecutable(const std::string& executablePath)
{
    const std::size_t cut = executablePath.find_last_of("\\:");
    const std::string folder = cut == std::string::npos ? std::string() : executablePath.substr(0, cut + 1);
    return folder + FileName;
}

}  // namespace stampwell
