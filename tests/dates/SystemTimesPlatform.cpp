#include "SystemTimesPlatform.h"

#include "platform/ErrorCodes.h"
#include "platform/FileTimes.h"
#include "platform/LocalTimeZone.h"
#include "platform/LocaleReader.h"

namespace stampwell::test {

std::vector<DriveInfo> SystemTimesPlatform::drives() { return {}; }
std::string SystemTimesPlatform::currentFolder() { return {}; }
int SystemTimesPlatform::setCurrentFolder(const std::string&) { return syserr::NotSupported; }
int SystemTimesPlatform::driveCurrentFolder(char, std::string&) { return syserr::InvalidDrive; }
int SystemTimesPlatform::attributes(const std::string&, std::uint32_t&) { return syserr::NotSupported; }
VolumeFlags SystemTimesPlatform::volumeFlags(const std::string&) { return {}; }
int SystemTimesPlatform::listCurrentFolder(std::vector<FolderEntry>&) { return syserr::NotSupported; }

int SystemTimesPlatform::readLastWrite(const std::string& name, FileTime& out)
{
    return FileTimes::read(name, out);
}

int SystemTimesPlatform::writeLastWrite(const std::string& name, const FileTime& time)
{
    return FileTimes::write(name, time);
}

int SystemTimesPlatform::renameNoReplace(const std::string&, const std::string&)
{
    return syserr::NotSupported;
}

std::int64_t SystemTimesPlatform::utcToLocal(std::int64_t utcSeconds)
{
    return LocalTimeZone::utcToLocal(utcSeconds);
}

std::int64_t SystemTimesPlatform::localToUtc(std::int64_t localSeconds)
{
    return LocalTimeZone::localToUtc(localSeconds);
}

LocaleTimeFormats SystemTimesPlatform::localeTimeFormats() { return LocaleReader::read(); }
std::string SystemTimesPlatform::executablePath() { return {}; }

}  // namespace stampwell::test
