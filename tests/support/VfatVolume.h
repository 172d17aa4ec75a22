#pragma once

#include <string>
#include <sys/types.h>

namespace stampwell::test {

// A small FAT volume, case-insensitive like a memory stick: an image file
// made with mkfs.vfat and mounted through FUSE with fusefat, both inside a
// given folder. Unmounted when the object goes, which must be before that
// folder is removed and after the process has left the volume.
class VfatVolume {
public:
    explicit VfatVolume(const std::string& folder);
    // With a copy of the folder `contents` (plain files) at the volume's
    // root, put onto the image with mtools before it is mounted: fusefat
    // may take the better part of a second to make each file. Its folders
    // hold up to 1024 entries.
    VfatVolume(const std::string& folder, const std::string& contents);
    ~VfatVolume();
    VfatVolume(const VfatVolume&) = delete;
    VfatVolume& operator=(const VfatVolume&) = delete;

    bool mounted() const { return daemon_ > 0; }
    // Why the volume is not mounted.
    const std::string& problem() const { return problem_; }
    // Whether that is for want of a tool or of /dev/fuse, rather than a
    // tool that failed.
    bool lacking() const { return lacking_; }
    // The folder that is the volume's root.
    const std::string& root() const { return mountPoint_; }

    // Unmounts and mounts again, so that what is read next comes from the
    // image, not from what the file system kept in memory.
    bool remount();

private:
    bool mount();
    void unmount();

    std::string image_;
    std::string mountPoint_;
    std::string problem_;
    bool lacking_ = false;
    pid_t daemon_ = -1;
};

}  // namespace stampwell::test
