#pragma once

#include "platform/Platform.h"

#include <string>
#include <utility>
#include <vector>

namespace stampwell::test {

// A platform that can only rename, through the real no-replace rename in the
// current folder, and remembers every rename asked of it. Everything else
// answers "not supported". Subclasses override renameNoReplace to fail.
class RenameOnlyPlatform : public Platform {
public:
    std::vector<std::pair<std::string, std::string>> renames;

    int renameNoReplace(const std::string& oldName, const std::string& newName) override;

    std::vector<DriveInfo> drives() override;
    std::string currentFolder() override;
    int setCurrentFolder(const std::string& path) override;
    int driveCurrentFolder(char letter, std::string& out) override;
    int attributes(const std::string& path, std::uint32_t& out) override;
    VolumeFlags volumeFlags(const std::string& systemPath) override;
    int listCurrentFolder(std::vector<FolderEntry>& out) override;
    int readLastWrite(const std::string& name, FileTime& out) override;
    int writeLastWrite(const std::string& name, const FileTime& time) override;
    std::int64_t utcToLocal(std::int64_t utcSeconds) override;
    std::int64_t localToUtc(std::int64_t localSeconds) override;
    LocaleTimeFormats localeTimeFormats() override;
    std::string executablePath() override;
};

}  // namespace stampwell::test
