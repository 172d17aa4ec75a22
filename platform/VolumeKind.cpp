/*
 * Finds the file system type of a block device or a regular file, given by its path. For a block
 * device udev's record is asked first, and the signature is probed with libblkid only when that
 * gives nothing; a regular file goes straight to the probe. An empty string stands for every
 * failure.
 */
#include "platform/VolumeKind.h"

#include "platform/WholeFile.h"

#include <blkid/blkid.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace stampwell {

namespace {

// The ID_FS_TYPE that udev recorded for a block device; "" when there is no
// record (no udev, as in a container) or it names none.
std::string udevKind(dev_t device)
{
    std::string record;
    const std::string path = "/run/udev/data/b" + std::to_string(major(device)) + ":" + std::to_string(minor(device));
    if (WholeFile::read(path, record) != 0)
        return {};
    constexpr std::string_view key = "E:ID_FS_TYPE=";
    for (std::size_t at = 0; at < record.size();) {
        std::size_t end = record.find('\n', at);
        if (end == std::string::npos)
            end = record.size();
        const std::string_view line(record.data() + at, end - at);
        if (line.substr(0, key.size()) == key)
            return std::string(line.substr(key.size()));
        at = end + 1;
    }
    return {};
}

// The kind the volume's own signature gives.
std::string probedKind(const std::string& source)
{
    // The deleter frees the probe on every way out of the function.
    const std::unique_ptr<blkid_struct_probe, decltype(&blkid_free_probe)> probe(
        blkid_new_probe_from_filename(source.c_str()), &blkid_free_probe);
    if (!probe)
        return {};
    blkid_probe_enable_superblocks(probe.get(), 1);
    blkid_probe_set_superblocks_flags(probe.get(), BLKID_SUBLKS_TYPE);
    const char* type = nullptr;
    // blkid_do_safeprobe gives 0 only for one clear result, so a volume with conflicting
    // signatures gets no kind.
    if (blkid_do_safeprobe(probe.get()) != 0 || blkid_probe_lookup_value(probe.get(), "TYPE", &type, nullptr) != 0
        || !type)
        return {};
    // `type` points to memory of the probe; the returned string copies it before the probe is
    // freed.
    return type;
}

}  // namespace

std::string VolumeKind::ofSource(const std::string& source)
{
    struct stat st {};
    // Sources such as "tmpfs" are no paths and have nothing to probe.
    if (source.empty() || source[0] != '/' || ::stat(source.c_str(), &st) != 0)
        return {};
    if (S_ISBLK(st.st_mode)) {
        if (std::string kind = udevKind(st.st_rdev); !kind.empty())
            return kind;
    } else if (!S_ISREG(st.st_mode)) {
        return {};
    }
    return probedKind(source);
}

}  // namespace stampwell
