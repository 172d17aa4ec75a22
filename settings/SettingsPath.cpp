/*
 * Picks the settings file's path from what a ProgramPlaces reports. The program's own folder comes
 * first, then the configured folder, then a home folder from the environment or else from the user
 * database. A place that is missing, empty or relative is passed over for the next.
 */
#include "settings/SettingsPath.h"

#include <optional>

namespace stampwell {

namespace {

bool isAbsolute(const std::optional<std::string>& path)
{
    return path && !path->empty() && path->front() == '/';
}

std::string joined(std::string folder, const std::string& name)
{
    // "/home/u/" and ".config" give "/home/u/.config"; the size test keeps a lone "/" from
    // becoming empty.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder == "/" ? folder + name : folder + "/" + name;
}

// The folder that holds the program file; "" when it has none.
std::string folderOf(const std::string& file)
{
    const std::size_t slash = file.rfind('/');
    if (file.empty() || file.front() != '/' || slash == std::string::npos)
        return {};
    return slash == 0 ? std::string("/") : file.substr(0, slash);
}

}  // namespace

std::string SettingsPath::of(ProgramPlaces& places)
{
    const std::string programFolder = folderOf(places.programFile());
    if (!programFolder.empty()) {
        const std::uint32_t user = places.realUser();
        const std::optional<std::uint32_t> owner = places.folderOwner(programFolder);
        // An owner that could not be found is an empty optional, which equals no user, so such a
        // folder is not taken.
        if (user != 0 && owner == user)
            return joined(programFolder, FileName);
    }

    std::optional<std::string> base = places.environment("XDG_CONFIG_HOME");
    if (!isAbsolute(base)) {
        std::optional<std::string> home = places.environment("HOME");
        if (!isAbsolute(home))
            home = places.userDatabaseHome();
        if (!isAbsolute(home))
            return FileName;
        base = joined(*home, ".config");
    }
    return joined(joined(*base, FolderName), FileName);
}

}  // namespace stampwell
