#pragma once

#include "platform/Platform.h"

namespace stampwell::test {

// A platform with no drives that refuses everything asked of it: "not
// supported", empty results, and UTC as the local time. Test doubles derive
// from it and override only what they really provide.
class RefusingPlatform : public Platform {
public:
    std::vector<DriveInfo> drives() override;
    std::string currentFolder() override;
    int setCurrentFolder(const std::string& path) override;
    FolderPath currentFolderPath() override;
    int resolveFolder(const std::string& path, FolderPath& out) override;
    int enterAndList(const FolderPath& folder, FolderListing& out, Listed what,
                     const std::function<void()>& readable = {}) override;
    VolumeFlags volumeFlagsOf(const FolderPath& folder) override;
    int driveCurrentFolder(char letter, std::string& out) override;
    int attributes(const std::string& path, std::uint32_t& out) override;
    VolumeFlags volumeFlags(const std::string& systemPath) override;
    int listCurrentFolder(FolderListing& out, Listed what) override;
    int readLastWrite(const std::string& name, FileTime& out) override;
    int writeLastWrite(const std::string& name, const FileTime& time) override;
    int renameNoReplace(const std::string& oldName, const std::string& newName) override;
    std::int64_t utcToLocal(std::int64_t utcSeconds) override;
    std::int64_t localToUtc(std::int64_t localSeconds) override;
    LocaleTimeFormats localeTimeFormats() override;
    std::string executablePath() override;
};

}  // namespace stampwell::test
