#pragma once

#include <string>
#include <vector>

#include "platform/Folders.h"

namespace stampwell {

enum class DriveType { Removable, Fixed, Network, CdRom, RamDisk };

struct DriveInfo {
    char letter = 0;  // lower case, 'c' to 'z'
    DriveType type = DriveType::Fixed;
    std::string mountPoint;   // Linux folder that is the drive's root
    std::string fsType;       // file system type as mounted
    std::string label;        // volume label, empty when there is none
    std::string networkName;  // network drives: the mount source, lower case
};

// Case behaviour of a volume's names.
struct VolumeFlags {
    bool casePreserving = true;
    bool caseSensitive = true;
};

// The drives and their volumes, in the Windows model of drive letters.
// Every int result is a Windows system error code: 0 for success, 2 file
// not found, 3 path not found, 5 access denied, 21 not ready, ... No result
// may be dropped unseen: a caller that means to ignore one says so
// (static_cast<void>) and why.
class Drives {
public:
    virtual ~Drives() = default;

    // Drives present, in letter order. Never blocks on a drive that does
    // not answer.
    [[nodiscard]] virtual std::vector<DriveInfo> drives() = 0;

    // The current folder of a drive ('a' to 'z', either case): its root until
    // it has been entered. 15 (invalid drive) when there is no such drive.
    [[nodiscard]] virtual int driveCurrentFolder(char letter, std::string& out) = 0;

    // Case behaviour of the volume that holds a folder given in system form.
    [[nodiscard]] virtual VolumeFlags volumeFlags(const std::string& systemPath) = 0;

    // Case behaviour of the volume that holds a folder given by its names.
    [[nodiscard]] virtual VolumeFlags volumeFlagsOf(const FolderPath& folder) = 0;
};

}  // namespace stampwell
