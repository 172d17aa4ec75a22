/*
 * Turns the kernel's mountinfo text into a list of mounts and gives drive letters to those a user
 * would look for files on. The constructor parses the text, makes the root drive c and hands out d
 * to z in table order, asking the DeviceFacts callbacks for type and label. Path lookups then pick
 * the deepest mount point holding the path, among the drives or among all mounts. The pointers
 * they return point into the object's own lists, so they must not outlive it.
 */
#include "platform/MountTable.h"
#include "platform/Ascii.h"
#include "platform/SystemPath.h"

#include <algorithm>
#include <unordered_map>

namespace stampwell {

namespace {

constexpr int maxDrives = 24;  // c to z

// A text shorter than the prefix is no match: substr cuts at the end of s, and the lengths then
// differ.
bool startsWith(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

bool oneOf(std::string_view s, std::initializer_list<std::string_view> list)
{
    return std::find(list.begin(), list.end(), s) != list.end();
}

// "fuse.sshfs" -> "sshfs"; "" for a type without a subtype.
std::string_view fuseSubtype(std::string_view fsType)
{
    for (std::string_view prefix : {std::string_view("fuse."), std::string_view("fuseblk.")})
        if (startsWith(fsType, prefix))
            return fsType.substr(prefix.size());
    // Also reached for plain "fuse" and "fuseblk", which isFuse() therefore has to test by name.
    return {};
}

bool isFuse(std::string_view fsType)
{
    return fsType == "fuse" || fsType == "fuseblk" || !fuseSubtype(fsType).empty();
}

// Kernel and system views that hold no user files.
bool isPseudoKind(const MountEntry& m)
{
    // An overlay at "/" is the root file system itself, as in a container or live system;
    // elsewhere it gets no letter.
    if (m.fsType == "overlay")
        return m.mountPoint != "/";
    return oneOf(m.fsType, {"proc",       "sysfs",     "devtmpfs",  "devpts",     "cgroup",      "cgroup2",
                            "securityfs", "debugfs",   "tracefs",   "configfs",   "pstore",      "bpf",
                            "mqueue",     "hugetlbfs", "fusectl",   "autofs",     "binfmt_misc", "nsfs",
                            "rpc_pipefs", "efivarfs",  "selinuxfs", "fuse.lxcfs", "fuse.portal", "fuse.gvfsd-fuse"});
}

// The system's own folders; removable media that the desktop mounts below
// /run/media are the exception.
bool isSystemLocation(const std::string& mountPoint)
{
    // Must come before the loop, where "/run" would claim everything below /run/media too.
    if (MountTable::holds("/run/media", mountPoint))
        return false;
    for (const char* folder : {"/proc", "/sys", "/dev", "/run"})
        if (MountTable::holds(folder, mountPoint))
            return true;
    return false;
}

bool isNetworkKind(const std::string& fsType)
{
    if (oneOf(fsType, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ceph", "glusterfs", "afs", "davfs"}))
        return true;
    // Plain "fuse" has an empty subtype, which matches nothing here, so such a mount is not taken
    // as a network one.
    return oneOf(fuseSubtype(fsType),
                 {"sshfs", "curlftpfs", "s3fs", "rclone", "glusterfs", "ceph-fuse", "ceph", "davfs"});
}

// The first match wins, so the order decides: a disc mounted below /media is a CdRom, not
// Removable, and a network share there stays Network. The device is asked about last, and only
// where it has a name and the callback is set.
DriveType driveType(const MountEntry& m, const std::string& deviceName, const DeviceFacts& facts)
{
    if (oneOf(m.fsType, {"iso9660", "udf"}))
        return DriveType::CdRom;
    if (isNetworkKind(m.fsType))
        return DriveType::Network;
    if (oneOf(m.fsType, {"tmpfs", "ramfs"}))
        return DriveType::RamDisk;
    if (MountTable::holds("/media", m.mountPoint) || MountTable::holds("/run/media", m.mountPoint))
        return DriveType::Removable;
    if (!deviceName.empty() && facts.removable && facts.removable(deviceName))
        return DriveType::Removable;
    return DriveType::Fixed;
}

DriveInfo makeDrive(char letter, const MountEntry& m, const DeviceFacts& facts)
{
    DriveInfo d;
    d.letter = letter;
    d.mountPoint = m.mountPoint;
    d.fsType = m.fsType;
    const std::string device = facts.deviceName ? facts.deviceName(m.source) : std::string();
    d.type = driveType(m, device, facts);
    // A network drive is known by its source in lower case and is not asked for a label. The label
    // of any other drive needs both a device name and the callback.
    if (d.type == DriveType::Network)
        d.networkName = ascii::lowered(m.source);
    else if (!device.empty() && facts.label)
        d.label = facts.label(device);
    return d;
}

// A run of spaces counts as one separator, so no field is empty. The fields are views into the
// line and are valid only as long as its text is.
std::vector<std::string_view> splitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        if (i > start)
            fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

}  // namespace

bool MountTable::holds(const std::string& folder, const std::string& linuxPath)
{
    // The general test below looks for a slash right after the folder's name, which fails for "/":
    // in "/home" the character at index 1 is 'h'.
    if (folder == "/")
        return startsWith(linuxPath, "/");
    // The slash keeps the match to whole path components: "/media" holds "/media/usb" but not
    // "/mediator". The folder must come without a trailing slash.
    return linuxPath == folder
        || (startsWith(linuxPath, folder) && linuxPath.size() > folder.size() && linuxPath[folder.size()] == '/');
}

std::string MountTable::decodeOctalEscapes(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The backslash and three digits take four characters; a shorter rest is copied as it
        // stands.
        if (text[i] == '\\' && text.size() - i >= 4) {
            const std::string_view digits = text.substr(i + 1, 3);
            if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
                // "\040" gives 0 + 4 * 8 + 0 = 32, a space, and "\134" gives 64 + 24 + 4 = 92, a
                // backslash. The result is not scanned again, so a decoded backslash cannot start
                // another escape.
                out += static_cast<char>(((digits[0] - '0') << 6) | ((digits[1] - '0') << 3) | (digits[2] - '0'));
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string MountTable::decodeHexEscapes(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && text.size() - i >= 4 && text[i + 1] == 'x') {
            const int hi = ascii::hexValue(text[i + 2]);
            const int lo = ascii::hexValue(text[i + 3]);
            // Both digits must be valid, else the backslash is copied like any other character.
            // "\x2f" gives 2 * 16 + 15 = 47, a slash.
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::vector<MountEntry> MountTable::parse(std::string_view mountInfo)
{
    std::vector<MountEntry> mounts;
    std::unordered_map<std::string, std::size_t> byMountPoint;
    std::size_t pos = 0;
    while (pos < mountInfo.size()) {
        std::size_t end = mountInfo.find('\n', pos);
        if (end == std::string_view::npos)
            end = mountInfo.size();
        const std::vector<std::string_view> f = splitFields(mountInfo.substr(pos, end - pos));
        // The last line may lack its newline; pos then passes the end of the text and the loop
        // stops.
        pos = end + 1;

        // id parent major:minor root mount-point options [optional...] - type source super-options
        if (f.size() < 6)
            continue;
        // The number of optional fields varies, so the dash is searched for. In "40 25 8:17 /
        // /mnt/data rw shared:7 - ext4 /dev/sdb1 rw" it is field 7, with the type at 8 and the
        // source at 9.
        std::size_t dash = 6;
        while (dash < f.size() && f[dash] != "-")
            ++dash;
        // Covers a line without a dash as well, since dash then equals the number of fields.
        if (dash + 2 >= f.size())
            continue;
        MountEntry m;
        m.device = std::string(f[2]);
        // Decoded after the split: a space inside a name is written as "\040" and must not divide
        // the field.
        m.mountPoint = decodeOctalEscapes(f[4]);
        m.fsType = decodeOctalEscapes(f[dash + 1]);
        m.source = decodeOctalEscapes(f[dash + 2]);
        if (m.mountPoint.empty() || m.mountPoint[0] != '/')
            continue;

        // A point mounted over again shows only its last mount; it keeps
        // its place so that the letters of the others stay where they were.
        const auto it = byMountPoint.find(m.mountPoint);
        if (it != byMountPoint.end()) {
            mounts[it->second] = std::move(m);
        } else {
            // The size before the push is the index m is about to get. The key is copied here,
            // before m is moved from.
            byMountPoint.emplace(m.mountPoint, mounts.size());
            mounts.push_back(std::move(m));
        }
    }
    return mounts;
}

MountTable::MountTable(std::string_view mountInfo, const DeviceFacts& facts) : mounts_(parse(mountInfo))
{
    const auto root =
        std::find_if(mounts_.begin(), mounts_.end(), [](const MountEntry& m) { return m.mountPoint == "/"; });
    // Used where the table has no root, even an empty table, so that drive c exists in every case.
    // Its type and source are empty.
    MountEntry rootEntry;
    rootEntry.mountPoint = "/";
    drives_.push_back(makeDrive('c', root != mounts_.end() ? *root : rootEntry, facts));

    char next = 'd';
    for (const MountEntry& m : mounts_) {
        // Checked before each letter is given: c and the 23 letters from d to z make 24, so next
        // is not used past 'z'.
        if (static_cast<int>(drives_.size()) >= maxDrives)
            break;
        if (m.mountPoint == "/" || isPseudoKind(m) || isSystemLocation(m.mountPoint))
            continue;
        drives_.push_back(makeDrive(next++, m, facts));
    }
}

const DriveInfo* MountTable::drive(char letter) const
{
    // Letters are stored in lower case, so 'D' and 'd' find the same drive; a letter not handed
    // out gives null.
    letter = ascii::lower(letter);
    for (const DriveInfo& d : drives_)
        if (d.letter == letter)
            return &d;
    return nullptr;
}

namespace {

// The item whose mount point is the deepest one holding the path.
template <typename Item>
const Item* deepestHolding(const std::vector<Item>& items, const std::string& linuxPath)
{
    // Mount points that hold the same path lie one inside the other, so the longest text is the
    // deepest: for "/mnt/data/a", "/mnt/data" wins over "/mnt" and "/".
    const Item* best = nullptr;
    for (const Item& item : items)
        if (MountTable::holds(item.mountPoint, linuxPath)
            && (!best || item.mountPoint.size() > best->mountPoint.size()))
            best = &item;
    return best;
}

}  // namespace

// A path on a mount without a letter falls to the next drive above it: "/proc/1" gives drive c,
// while mountHolding() gives the proc mount itself. As c is at "/", the result is null only for a
// path that does not start with a slash.
const DriveInfo* MountTable::driveHolding(const std::string& linuxPath) const
{
    return deepestHolding(drives_, linuxPath);
}

const MountEntry* MountTable::mountHolding(const std::string& linuxPath) const
{
    return deepestHolding(mounts_, linuxPath);
}

bool MountTable::caseInsensitive(const std::string& fsType, const std::string& source)
{
    if (oneOf(fsType, {"vfat", "msdos", "exfat", "ntfs", "ntfs3", "cifs", "smb3"}))
        return true;
    if (!isFuse(fsType))
        return false;
    // FUSE drivers for FAT and NTFS volumes name themselves in the subtype
    // ("fuse.fusefat") or, without one, in the source ("fusefat").
    std::string kind = ascii::lowered(std::string(fuseSubtype(fsType)));
    // A source that is a path names a device, not a driver, so a "fat" within it must not count;
    // kind then stays empty and the answer is false.
    if (kind.empty() && !startsWith(source, "/"))
        kind = ascii::lowered(source);
    // Searched for anywhere in the name, so that "ntfs-3g", "exfat" and "fusefat" match as well.
    return kind.find("fat") != std::string::npos || kind.find("ntfs") != std::string::npos;
}

// True where a FUSE mount has neither a subtype nor a driver name as its source, as with "fuseblk"
// on "/dev/sdb1". caseInsensitive() answers false there for want of a name, not because the driver
// is known to tell case apart.
bool MountTable::namesNoDriver(const std::string& fsType, const std::string& source)
{
    return (fsType == "fuse" || fsType == "fuseblk") && startsWith(source, "/");
}

}  // namespace stampwell
