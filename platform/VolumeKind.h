#pragma once

#include <string>

namespace stampwell {

// The file system kind a volume holds, asked of what it is mounted from:
// for a FUSE mount that names no driver ("fuseblk" for exfat-fuse or
// ntfs-3g on a block device, "fuse" for ntfs-3g on an image file), the mount
// table does not say it.
class VolumeKind {
public:
    // The kind as blkid names it ("exfat", "ntfs", "vfat", ...) of the block
    // device or image file a mount's source names: udev's record of a block
    // device where there is one (no read of the device), else the volume's
    // own signature, read with libblkid where the user may read it. "" when
    // neither tells, or the source is no such path.
    static std::string ofSource(const std::string& source);
};

}  // namespace stampwell
