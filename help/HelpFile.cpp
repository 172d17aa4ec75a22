#include "help/HelpFile.h"

namespace stampwell {

namespace {

std::string joined(const std::string& folder, const std::string& rest)
{
    if (folder.empty() || folder.back() == '/')
        return folder + rest;
    return folder + "/" + rest;
}

}  // namespace

std::string HelpFile::locate(const std::string& programFolder, const std::function<bool(const std::string&)>& isFile)
{
    std::string beside = joined(programFolder, FileName);
    if (isFile(beside))
        return beside;
#ifdef STAMPWELL_BUILD_TREE_HELP
    // The build tree keeps the collection in its own folder, at this place
    // relative to the program's.
    std::string built = joined(joined(programFolder, STAMPWELL_BUILD_TREE_HELP), FileName);
    if (isFile(built))
        return built;
#endif
    return beside;
}

std::string HelpFile::folderOf(const std::string& programFile)
{
    const auto slash = programFile.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return programFile.substr(0, slash);
}

}  // namespace stampwell
