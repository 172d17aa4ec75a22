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
    ~VfatVolume();
    VfatVolume(const VfatVolume&) = delete;
    VfatVolume& operator=(const VfatVolume&) = delete;

    bool mounted() const { return daemon_ > 0; }
    // Why the volume is not mounted.
    const std::string& problem() const { return problem_; }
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
    pid_t daemon_ = -1;
};

}  // namespace stampwell::test
