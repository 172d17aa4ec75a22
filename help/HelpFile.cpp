/*
 * Chooses between at most two paths for the help collection, asking the caller's `usable` about
 * each: beside the program first, then the build's help folder. The shorter locate only supplies
 * the build folders, left empty unless both macros are defined.
 */
#include "help/HelpFile.h"

namespace stampwell {

namespace {

std::string joined(const std::string& folder, const std::string& rest)
{
    // An empty folder gives the bare file name, and "/" gives "/Stampwell.qhc" rather than
    // "//Stampwell.qhc".
    if (folder.empty() || folder.back() == '/')
        return folder + rest;
    return folder + "/" + rest;
}

}  // namespace

std::string HelpFile::locate(const std::string& programFolder, const std::function<bool(const std::string&)>& usable)
{
#if defined(STAMPWELL_BUILD_PROGRAM_FOLDER) && defined(STAMPWELL_BUILD_HELP_FOLDER)
    return locate(programFolder, usable, STAMPWELL_BUILD_PROGRAM_FOLDER, STAMPWELL_BUILD_HELP_FOLDER);
#else
    return locate(programFolder, usable, {}, {});
#endif
}

std::string HelpFile::locate(const std::string& programFolder, const std::function<bool(const std::string&)>& usable,
                             const std::string& buildProgramFolder, const std::string& buildHelpFolder)
{
    std::string beside = joined(programFolder, FileName);
    if (usable(beside))
        return beside;
    // Compared byte for byte: "/b/bin/" does not match "/b/bin".
    if (!buildProgramFolder.empty() && !buildHelpFolder.empty() && programFolder == buildProgramFolder) {
        std::string built = joined(buildHelpFolder, FileName);
        if (usable(built))
            return built;
    }
    return beside;
}

std::string HelpFile::folderOf(const std::string& programFile)
{
    const auto slash = programFile.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // For "/stampwell" the substr below would give an empty folder, which joined() turns into a
    // relative path.
    if (slash == 0)
        return "/";
    return programFile.substr(0, slash);
}

}  // namespace stampwell
