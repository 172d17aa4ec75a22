#pragma once

#include "platform/Drives.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace stampwell {

// One line of the kernel's mount table, escapes decoded.
struct MountEntry {
    std::string device;      // "major:minor"
    std::string mountPoint;  // Linux folder
    std::string fsType;      // "ext4", "fuse.sshfs", ...
    std::string source;      // "/dev/sdb1", "server:/export", ...
};

// What the drive assignment needs to know about a block device beyond the
// mount table. Each function may be empty: no label, not removable.
struct DeviceFacts {
    // The kernel's name of the block device a mount source stands for
    // ("/dev/sdb1" -> "sdb1"); empty when the source is no device.
    std::function<std::string(const std::string& source)> deviceName;
    // The volume label of a device, "" when it has none.
    std::function<std::string(const std::string& deviceName)> label;
    // The removable flag of a device or of the disk it is a partition of.
    std::function<bool(const std::string& deviceName)> removable;
};

// The mounted file systems and the drive letters given to them: "c" is the
// root file system, and every other file system of a real kind gets the
// next free letter from "d" on, in mount order. Built from the text of
// /proc/self/mountinfo only, so that a drive that does not answer never
// holds it up.
class MountTable {
public:
    MountTable() = default;
    MountTable(std::string_view mountInfo, const DeviceFacts& facts);

    // Every mount, once per mount point (the last mount over a point wins,
    // it is the one that shows), in mount order.
    const std::vector<MountEntry>& mounts() const { return mounts_; }
    // The lettered drives in letter order; "c" always, as "/".
    const std::vector<DriveInfo>& drives() const { return drives_; }

    const DriveInfo* drive(char letter) const;
    // The lettered drive whose mount point is the deepest one holding an
    // absolute Linux path (the root drive holds every path).
    const DriveInfo* driveHolding(const std::string& linuxPath) const;
    // The mount, lettered or not, whose mount point is the deepest one
    // holding an absolute Linux path; null when none does.
    const MountEntry* mountHolding(const std::string& linuxPath) const;

    // Whether names on this file system kind ignore case.
    static bool caseInsensitive(const std::string& fsType, const std::string& source);
    // A FUSE mount that names its driver neither in a subtype nor in its
    // source, which is a path (a block device for "fuseblk", an image file):
    // the kind it holds is the device's to tell.
    static bool namesNoDriver(const std::string& fsType, const std::string& source);

    static std::vector<MountEntry> parse(std::string_view mountInfo);
    // "\040" style octal escapes, as the mount table writes blanks,
    // tabs, newlines and backslashes.
    static std::string decodeOctalEscapes(std::string_view text);
    // "\x20" style escapes, as udev writes them into /dev/disk/by-label.
    static std::string decodeHexEscapes(std::string_view text);
    // The path lies at or below the folder ("/" holds every absolute path).
    static bool holds(const std::string& folder, const std::string& linuxPath);

private:
    std::vector<MountEntry> mounts_;
    std::vector<DriveInfo> drives_;
};

}  // namespace stampwell
