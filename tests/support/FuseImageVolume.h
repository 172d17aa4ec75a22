#pragma once

#include <string>

namespace stampwell::test {

// A small volume of a kind that Linux reaches through FUSE, made in an image
// file inside a given folder and mounted there: exFAT through exfat-fuse
// (on a loop device, which it requires; the mount then shows as "fuseblk"),
// NTFS through ntfs-3g (on the image file itself; it shows as "fuse").
// Unmounted when the object goes, which must be before that folder is
// removed and after the process has left the volume.
class FuseImageVolume {
public:
    enum class Kind { Exfat, Ntfs };

    FuseImageVolume(const std::string& folder, Kind kind);
    ~FuseImageVolume();
    FuseImageVolume(const FuseImageVolume&) = delete;
    FuseImageVolume& operator=(const FuseImageVolume&) = delete;

    bool mounted() const { return mounted_; }
    // Why the volume is not mounted: the tool or device the machine lacks.
    const std::string& problem() const { return problem_; }
    // The folder that is the volume's root.
    const std::string& root() const { return mountPoint_; }

private:
    void unmount();

    std::string image_;
    std::string mountPoint_;
    std::string problem_;
    bool mounted_ = false;
};

}  // namespace stampwell::test
