#pragma once

#include "platform/FolderWalk.h"
#include "platform/MountTable.h"
#include "platform/OutsideFolders.h"
#include "platform/Platform.h"
#include "platform/RunRecordStore.h"

#include <dirent.h>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace stampwell {

// The program's file system model on Linux.
//
// Drives: "c:" is "/", and every other mounted file system of a real kind
// gets the next letter in mount order (see MountTable). The drive table is
// read once, when the object is made.
//
// Paths: a drive's folders are the folders below its mount point; the system
// form is "C:\" or "C:\home\me". A path reached through a letter stays on
// that drive, so "C:\mnt\usb" is a folder of C: even where D: is mounted
// there. Resolution works on the text the way Windows does it; each drive
// keeps its own current folder, and the process's current folder follows
// the current drive's.
//
// Folders are entered and looked at name by name from the drive's mount
// point (openat on the folder before), never through a whole path text: a
// folder may lie deeper than PATH_MAX and a name may hold "\".
//
// Error codes of setCurrentFolder and attributes: a missing last name gives 2
// when the folder that should hold it exists and 3 when a folder on the way
// is missing; a drive letter that is no drive gives 3 (as an unknown drive
// in a path does on Windows), driveCurrentFolder gives 15 for it; a share
// path ("\\server\share") gives 53, since Linux has no such paths; an empty
// path or one with a NUL byte gives 123.
class LinuxPlatform : public Platform {
public:
    struct Config {
        // The text of the mount table; empty: /proc/self/mountinfo.
        std::function<std::string()> mountInfo;
        // Where udev keeps its volume-label links.
        std::string byLabelFolder = "/dev/disk/by-label";
        // Where the kernel shows block devices and their removable flag.
        std::string sysBlockFolder = "/sys/class/block";
        // Linux folder to start in (the process is moved there; one that
        // cannot be entered is still the start folder); empty: the
        // process's current folder, at any depth. When that cannot be told
        // (it was removed), no folder is current: currentFolder() is "" and
        // entering the folder of drive 0 gives the reason.
        std::string startFolder;
        // The file system kind a mount's source holds, asked only where a
        // FUSE mount does not name its driver; empty: VolumeKind::ofSource.
        std::function<std::string(const MountEntry&)> volumeKind;
    };

    LinuxPlatform();
    explicit LinuxPlatform(const Config& config);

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
    [[nodiscard]] int readLastWriteAndIdentity(const std::string& name, FileTime& out, FileIdentity& identity) override;
    [[nodiscard]] LastWriteMove moveLastWrite(const std::string& name, const LastWriteNext& next) override;
    [[nodiscard]] int writeLastWriteIf(const std::string& name, const FileTime& time,
                                       const std::function<bool(const FileIdentity&)>& shouldWrite) override;
    [[nodiscard]] int writeLastWriteChecked(const std::string& name, const FileTime& time,
                                            const LastWriteCheck& shouldWrite) override;
    [[nodiscard]] int renameNoReplace(const std::string& oldName, const std::string& newName) override;
    [[nodiscard]] int renameNoReplaceLeftAt(const std::string& oldName, const std::string& newName,
                                            std::string& leftAt) override;
    [[nodiscard]] std::int64_t utcToLocal(std::int64_t utcSeconds) override;
    [[nodiscard]] std::int64_t localToUtc(std::int64_t localSeconds) override;
    [[nodiscard]] std::int64_t localToUtc(std::int64_t localSeconds, std::int64_t preferredOffset) override;
    void holdVolumes() override;
    void releaseVolumes() override;
    void holdTimeZone() override;
    void releaseTimeZone() override;
    [[nodiscard]] LocaleTimeFormats localeTimeFormats() override;

    // Where the program and the user's folders are.
    [[nodiscard]] std::string programFile() override;
    [[nodiscard]] std::optional<std::uint32_t> folderOwner(const std::string& folder) override;
    [[nodiscard]] std::uint32_t realUser() override;
    [[nodiscard]] std::optional<std::string> environment(const std::string& name) override;
    [[nodiscard]] std::string userDatabaseHome() override;

    // Whole files by Linux path; shown in system form.
    [[nodiscard]] int readFile(const std::string& path, std::string& out) override;
    [[nodiscard]] int replaceFile(const std::string& path, const std::string& bytes) override;
    [[nodiscard]] int replaceableFile(const std::string& path) override;
    [[nodiscard]] std::string shownPath(const std::string& path) override;

    [[nodiscard]] int folderAt(const std::string& linuxPath, FolderPath& out) override;

    // The records of runs, in the user's state folder (RunRecordStore),
    // which is looked for at the first use.
    [[nodiscard]] int createRecord(std::unique_ptr<RunRecordFile>& out) override;
    [[nodiscard]] int listRecords(std::vector<RunRecordInfo>& out) override;
    [[nodiscard]] int takeRecord(const std::string& name, bool readBytes, std::unique_ptr<HeldRunRecord>& out) override;
    [[nodiscard]] FileIdentity nameIdentity(const std::string& name) override;
    [[nodiscard]] RunFolderFacts currentFolderFacts() override;

    // The Linux folder a path in system form stands for (absolute, relative
    // to a drive's current folder or to the current folder); "" when it
    // names no drive or is a share path. Looks at the text only.
    [[nodiscard]] virtual std::string linuxPath(const std::string& systemPath);
    // The system form of an absolute Linux path: the drive of the deepest
    // mount point that holds it.
    [[nodiscard]] virtual std::string systemPathOf(const std::string& linuxPath);
    // The Linux path text of a folder, for showing and matching only: it
    // may be longer than the system takes.
    [[nodiscard]] std::string linuxPathText(const FolderPath& folder) const;

protected:
    // Makes a folder the process's current folder, walking its names from
    // the drive's mount point; 0 or a system error code. Tests override it
    // for drives that do not answer.
    [[nodiscard]] virtual int enterFolder(const FolderPath& folder);
    // Writes a whole file's new bytes to its open descriptor; 0 or a system
    // error code. Tests override it for a full disk.
    [[nodiscard]] virtual int writeFileBytes(int fd, const std::string& bytes);
    // The next entry of a folder being listed, as readdir gives it: null at
    // the end, or with errno set when the read fails. Tests override it for
    // a listing that fails midway.
    [[nodiscard]] virtual const dirent* readEntry(DIR* folder);

    const MountTable& mountTable() const { return table_; }

private:
    // The folder an absolute Linux path without "." or ".." names: on the
    // drive of the deepest mount point that holds it.
    [[nodiscard]] FolderPath folderOfLinuxPath(const std::string& absolute) const;
    // Case behaviour of the volume holding a Linux path; defaults for "".
    [[nodiscard]] VolumeFlags volumeFlagsAt(const std::string& linuxPath) const;
    [[nodiscard]] int resolve(const std::string& path, FolderPath& out) const;
    const std::vector<std::string>& folderOf(char drive) const;
    // Opens the folder of the first `count` names of a path.
    [[nodiscard]] WalkedFolder openFolder(const FolderPath& folder, std::size_t count) const;
    // Enters a folder through enterFolder; on failure the process is put
    // back where it was and a missing name is told apart from a missing
    // folder on the way.
    [[nodiscard]] int enter(const FolderPath& folder);
    // For a missing name: 2 when its folder exists, else 3.
    [[nodiscard]] int notFoundCode(const FolderPath& folder) const;
    void takeStoredCase(FolderPath& folder) const;
    // Whether the names of a mounted volume ignore case: by its mount type,
    // or by the kind its source holds where a FUSE mount names no driver.
    [[nodiscard]] bool ignoresCase(const MountEntry& mount) const;
    // The entries of an open folder into a listing: 0, or the errno of a
    // read that failed. Raises std::bad_alloc for a want of memory.
    [[nodiscard]] int listEntries(DIR* d, FolderListing& out, bool files, bool folders);
    void commit(const FolderPath& folder);

    RunRecordStore& runStore();

    MountTable table_;
    std::unique_ptr<RunRecordStore> runStore_;
    std::function<std::string(const MountEntry&)> volumeKind_;
    // The kinds asked of mount sources, by mount point: each is asked once.
    mutable std::map<std::string, std::string> kinds_;
    char currentDrive_ = 'c';
    std::map<char, std::vector<std::string>> folders_;
    // Whether the process's current folder is known; when it is not, the
    // system error that says why.
    bool known_ = true;
    int startError_ = 0;
};

}  // namespace stampwell
