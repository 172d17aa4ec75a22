#pragma once

#include "platform/Platform.h"

namespace stampwell::test {

// A platform with no drives that refuses everything asked of it: "not
// supported", empty results, and UTC as the local time. Doubles for code
// that takes the whole platform derive from it and override only what they
// really provide; a double for code that takes one role derives from that
// role alone.
class RefusingPlatform : public Platform {
public:
    [[nodiscard]] std::vector<DriveInfo> drives() override;
    [[nodiscard]] std::string currentFolder() override;
    [[nodiscard]] int setCurrentFolder(const std::string& path) override;
    [[nodiscard]] FolderPath currentFolderPath() override;
    [[nodiscard]] int resolveFolder(const std::string& path, FolderPath& out) override;
    [[nodiscard]] int enterAndList(const FolderPath& folder, FolderListing& out, Listed what,
                     const std::function<void()>& readable = {}) override;
    [[nodiscard]] VolumeFlags volumeFlagsOf(const FolderPath& folder) override;
    [[nodiscard]] int driveCurrentFolder(char letter, std::string& out) override;
    [[nodiscard]] int attributes(const std::string& path, std::uint32_t& out) override;
    [[nodiscard]] VolumeFlags volumeFlags(const std::string& systemPath) override;
    [[nodiscard]] int listCurrentFolder(FolderListing& out, Listed what) override;
    [[nodiscard]] int readLastWrite(const std::string& name, FileTime& out) override;
    [[nodiscard]] int writeLastWrite(const std::string& name, const FileTime& time) override;
    [[nodiscard]] int renameNoReplace(const std::string& oldName, const std::string& newName) override;
    [[nodiscard]] std::int64_t utcToLocal(std::int64_t utcSeconds) override;
    [[nodiscard]] std::int64_t localToUtc(std::int64_t localSeconds) override;
    [[nodiscard]] LocaleTimeFormats localeTimeFormats() override;
    [[nodiscard]] std::string programFile() override;
    [[nodiscard]] std::optional<std::uint32_t> folderOwner(const std::string& folder) override;
    [[nodiscard]] std::uint32_t realUser() override;
    [[nodiscard]] std::optional<std::string> environment(const std::string& name) override;
    [[nodiscard]] std::string userDatabaseHome() override;
    [[nodiscard]] int readFile(const std::string& path, std::string& out) override;
    [[nodiscard]] int replaceFile(const std::string& path, const std::string& bytes) override;
    [[nodiscard]] int replaceableFile(const std::string& path) override;
    [[nodiscard]] std::string shownPath(const std::string& path) override;
    [[nodiscard]] int folderAt(const std::string& linuxPath, FolderPath& out) override;
};

}  // namespace stampwell::test
