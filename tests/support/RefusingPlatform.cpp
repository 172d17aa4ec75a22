/*
 * Answers every platform call with a fixed refusal, an empty value or the argument itself, and
 * keeps no state. Nothing here touches the real system, so a test double built on it gets the same
 * answers on any machine, and a call it did not expect shows up as a refusal or an empty result.
 */
#include "RefusingPlatform.h"

#include "platform/ErrorCodes.h"

namespace stampwell::test {

std::vector<DriveInfo> RefusingPlatform::drives() { return {}; }
std::string RefusingPlatform::currentFolder() { return {}; }
int RefusingPlatform::setCurrentFolder(const std::string&) { return syserr::NotSupported; }
FolderPath RefusingPlatform::currentFolderPath() { return {}; }
// As in the other refusals that have an output parameter, except folderAt(), the caller's object
// is left as it was.
int RefusingPlatform::resolveFolder(const std::string&, FolderPath&) { return syserr::NotSupported; }
// The callback is not called, since no folder ever becomes readable.
int RefusingPlatform::enterAndList(const FolderPath&, FolderListing&, Listed, const std::function<void()>&) { return syserr::NotSupported; }
VolumeFlags RefusingPlatform::volumeFlagsOf(const FolderPath&) { return {}; }
// There are no drives, so every letter is one that does not exist.
int RefusingPlatform::driveCurrentFolder(char, std::string&) { return syserr::InvalidDrive; }
int RefusingPlatform::attributes(const std::string&, std::uint32_t&) { return syserr::NotSupported; }
VolumeFlags RefusingPlatform::volumeFlags(const std::string&) { return {}; }
int RefusingPlatform::listCurrentFolder(FolderListing&, Listed) { return syserr::NotSupported; }
int RefusingPlatform::readLastWrite(const std::string&, FileTime&) { return syserr::NotSupported; }
int RefusingPlatform::writeLastWrite(const std::string&, const FileTime&) { return syserr::NotSupported; }

int RefusingPlatform::renameNoReplace(const std::string&, const std::string&)
{
    return syserr::NotSupported;
}

// Both directions return the seconds unchanged, so converting there and back gives the same time.
std::int64_t RefusingPlatform::utcToLocal(std::int64_t utcSeconds) { return utcSeconds; }
std::int64_t RefusingPlatform::localToUtc(std::int64_t localSeconds) { return localSeconds; }
LocaleTimeFormats RefusingPlatform::localeTimeFormats() { return {}; }
std::string RefusingPlatform::programFile()
{
    return {};
}
// No value means that the owner is not known, which differs from an owner with id 0.
std::optional<std::uint32_t> RefusingPlatform::folderOwner(const std::string&)
{
    return std::nullopt;
}
// Nobody's user id: a user who owns nothing.
std::uint32_t RefusingPlatform::realUser()
{
    return 65534;
}
std::optional<std::string> RefusingPlatform::environment(const std::string&)
{
    return std::nullopt;
}
std::string RefusingPlatform::userDatabaseHome()
{
    return {};
}
int RefusingPlatform::readFile(const std::string&, std::string&)
{
    return syserr::NotSupported;
}
int RefusingPlatform::replaceFile(const std::string&, const std::string&)
{
    return syserr::NotSupported;
}
int RefusingPlatform::replaceableFile(const std::string&)
{
    return syserr::NotSupported;
}
// The path is shown just as it was given.
std::string RefusingPlatform::shownPath(const std::string& path)
{
    return path;
}

// The output is emptied here, so a path from an earlier call cannot be taken for this one's
// result.
int RefusingPlatform::folderAt(const std::string&, FolderPath& out)
{
    out = FolderPath();
    return syserr::NotSupported;
}

}  // namespace stampwell::test
