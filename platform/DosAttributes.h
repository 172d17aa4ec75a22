#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <sys/stat.h>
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
    // The same for a file already looked at (st: fstat of fd). While this
    // thread holds volumes, the kind of the volume st.st_dev names is asked
    // of the system once, not per file.
    static bool readOnly(int fd, const struct stat& st);

    // Holds volumes' kinds on this thread until as many releases as holds.
    // A device number names one volume only while it is mounted, so a kind
    // is kept no longer than a hold: a pass, not the program's life.
    static void holdVolumes();
    static void releaseVolumes();

private:
    static std::optional<std::uint32_t> ofKind(long kind, int fd, const Sources& sources);
};

}  // namespace stampwell
