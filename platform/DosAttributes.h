#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <sys/types.h>

namespace stampwell {

// The attributes of the Windows model (read-only, hidden, system, archive)
// that some volumes keep beside the Linux mode, where Linux shows them:
// NTFS through ntfs-3g or the kernel's ntfs3 in the extended attribute
// system.ntfs_attrib_be, FAT through the kernel's vfat by the ioctl
// FAT_IOCTL_GET_ATTRIBUTES. FAT and exFAT through FUSE (fusefat,
// exfat-fuse) show none: their mode is all there is.
class DosAttributes {
public:
    // The attribute bit of a read-only file.
    static constexpr std::uint32_t ReadOnly = 0x01;

    // Where the bits come from, asked with the file's descriptor (opened
    // O_PATH is enough). Tests stand in for a volume the machine cannot
    // mount.
    struct Sources {
        // The volume's kind, as statfs gives it (f_type); 0 where it cannot
        // be told.
        std::function<long(int fd)> volumeType;
        // The kernel FAT driver's attributes of the file.
        std::function<std::optional<std::uint32_t>(int fd)> fat;
        // The NTFS attributes of the file, from its extended attribute.
        std::function<std::optional<std::uint32_t>(int fd)> ntfs;
    };
    // The kernel's.
    static const Sources& system();

    // The attribute bits of the file open at fd; nothing where its volume
    // keeps none or Linux does not show them.
    static std::optional<std::uint32_t> of(int fd, const Sources& sources = system());

    // Whether the regular file open at fd, with this mode, is read-only: its
    // read-only attribute where the volume shows one, else no write bit at
    // all in the mode.
    static bool readOnly(int fd, mode_t mode, const Sources& sources = system());
};

}  // namespace stampwell
