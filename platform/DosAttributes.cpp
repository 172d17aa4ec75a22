#include "platform/DosAttributes.h"

#include "platform/FileDescriptor.h"
#include "platform/ReadOnlyMode.h"

#include <cstdio>
#include <fcntl.h>
#include <linux/magic.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/statfs.h>
#include <sys/xattr.h>

namespace stampwell {

namespace {

// The kernel's NTFS drivers, which linux/magic.h does not name: ntfs3
// ("ntfs" as its bytes) and the driver before it ("NTFS").
constexpr long Ntfs3Magic = 0x7366746e;
constexpr long NtfsMagic = 0x5346544e;

// The descriptor as a path to the very object it holds, for the calls that
// take no O_PATH descriptor.
struct FdPath {
    explicit FdPath(int fd) { std::snprintf(text, sizeof text, "/proc/self/fd/%d", fd); }
    char text[40];
};

long volumeType(int fd)
{
    struct statfs s {};
    return ::fstatfs(fd, &s) == 0 ? static_cast<long>(s.f_type) : 0;
}

std::optional<std::uint32_t> fatAttributes(int fd)
{
    // The ioctl needs the file open; for a regular file the open neither
    // waits nor reaches a device, and it needs the right to read.
    const FdPath path(fd);
    const FileDescriptor opened(::open(path.text, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    __u32 bits = 0;
    if (!opened || ::ioctl(opened.get(), FAT_IOCTL_GET_ATTRIBUTES, &bits) != 0)
        return std::nullopt;
    return static_cast<std::uint32_t>(bits);
}

std::optional<std::uint32_t> ntfsAttributes(int fd)
{
    const FdPath path(fd);
    unsigned char bytes[4] = {};
    if (::getxattr(path.text, "system.ntfs_attrib_be", bytes, sizeof bytes) != static_cast<ssize_t>(sizeof bytes))
        return std::nullopt;
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8)
        | std::uint32_t{bytes[3]};
}

// The volume kind this thread's hold has looked up, for the device it
// belongs to.
struct HeldKind {
    int holds = 0;
    bool known = false;
    dev_t device = 0;
    long kind = 0;
};
thread_local HeldKind held;

}  // namespace

const DosAttributes::Sources& DosAttributes::system()
{
    static const Sources sources{volumeType, fatAttributes, ntfsAttributes};
    return sources;
}

std::optional<std::uint32_t> DosAttributes::of(int fd, const Sources& sources)
{
    return ofKind(sources.volumeType(fd), fd, sources);
}

std::optional<std::uint32_t> DosAttributes::ofKind(long kind, int fd, const Sources& sources)
{
    // Asked only of the kinds that may keep them: a FUSE volume other than
    // ntfs-3g answers that it has no such attribute.
    switch (kind) {
    case MSDOS_SUPER_MAGIC: return sources.fat(fd);
    case FUSE_SUPER_MAGIC:
    case Ntfs3Magic:
    case NtfsMagic: return sources.ntfs(fd);
    default: return std::nullopt;
    }
}

bool DosAttributes::readOnly(int fd, mode_t mode, const Sources& sources)
{
    if (const std::optional<std::uint32_t> bits = of(fd, sources))
        return (*bits & ReadOnly) != 0;
    return isReadOnlyMode(mode);
}

bool DosAttributes::readOnly(int fd, const struct stat& st)
{
    if (held.holds == 0)
        return readOnly(fd, st.st_mode);
    if (!held.known || held.device != st.st_dev) {
        held.kind = volumeType(fd);
        held.device = st.st_dev;
        held.known = true;
    }
    if (const std::optional<std::uint32_t> bits = ofKind(held.kind, fd, system()))
        return (*bits & ReadOnly) != 0;
    return isReadOnlyMode(st.st_mode);
}

void DosAttributes::holdVolumes()
{
    if (held.holds++ == 0)
        held.known = false;
}

void DosAttributes::releaseVolumes()
{
    if (held.holds > 0 && --held.holds == 0)
        held.known = false;
}

}  // namespace stampwell
