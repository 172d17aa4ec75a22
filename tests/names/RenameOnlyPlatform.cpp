#include "RenameOnlyPlatform.h"

#include "platform/ErrorCodes.h"
#include "platform/NoReplaceRename.h"

namespace stampwell::test {

int RenameOnlyPlatform::renameNoReplace(const std::string& oldName, const std::string& newName)
{
    renames.emplace_back(oldName, newName);
    return NoReplaceRename::rename(oldName, newName);
}

std::vector<DriveInfo> RenameOnlyPlatform::drives() { return {}; }
std::string RenameOnlyPlatform::currentFolder() { return {}; }
int RenameOnlyPlatform::setCurrentFolder(const std::string&) { return syserr::NotSupported; }
int RenameOnlyPlatform::driveCurrentFolder(char, std::string&) { return syserr::InvalidDrive; }
int RenameOnlyPlatform::attributes(const std::string&, std::uint32_t&) { return syserr::NotSupported; }
VolumeFlags RenameOnlyPlatform::volumeFlags(const std::string&) { return {}; }
int RenameOnlyPlatform::listCurrentFolder(std::vector<FolderEntry>&) { return syserr::NotSupported; }
int RenameOnlyPlatform::readLastWrite(const std::string&, FileTime&) { return syserr::NotSupported; }
int RenameOnlyPlatform::writeLastWrite(const std::string&, const FileTime&) { return syserr::NotSupported; }
std::int64_t RenameOnlyPlatform::utcToLocal(std::int64_t utcSeconds) { return utcSeconds; }
std::int64_t RenameOnlyPlatform::localToUtc(std::int64_t localSeconds) { return localSeconds; }
LocaleTimeFormats RenameOnlyPlatform::localeTimeFormats() { return {}; }
std::string RenameOnlyPlatform::executablePath() { return {}; }

}  // namespace stampwell::test
