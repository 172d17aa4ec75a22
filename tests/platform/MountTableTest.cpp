/*
 * Checks how mountinfo text becomes a list of lettered drives. A MountTable is built from a string
 * and a DeviceFacts, whose callbacks supply what the text lacks, so no test depends on the real
 * mounts. The tests then query the table by letter or by path, and try the static helpers for
 * escapes and case rules on their own.
 */
#include "platform/MountTable.h"

#include <gtest/gtest.h>

#include <map>

namespace stampwell {
namespace {

// Between the options and the lone "-" stand zero or more optional fields: none for /sys, one for
// /, two for the stick. The type and source can therefore be found only from the "-", not by
// counting from the left. "\\040" reaches the parser as the four characters \040, a space.
const char* const fixtureMountInfo =
    "22 1 0:21 / /sys rw,nosuid - sysfs sysfs rw\n"
    "23 1 0:5 / /proc rw - proc proc rw\n"
    "24 1 0:6 / /dev rw - devtmpfs udev rw\n"
    "25 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
    "26 25 8:17 / /data rw,relatime shared:2 - ext4 /dev/sdb1 rw\n"
    "27 25 8:33 / /media/me/STICK\\040ONE rw master:3 propagate_from:2 - vfat /dev/sdc1 rw\n"
    "28 25 11:0 / /media/cdrom ro - iso9660 /dev/sr0 ro\n"
    "29 25 0:50 / /mnt/nfs rw - nfs4 FileSrv:/Export rw\n"
    "30 25 0:51 / /mnt/win rw - cifs //WinBox/Share rw\n"
    "31 25 0:52 / /mnt/ssh rw - fuse.sshfs Me@Host:/home rw\n"
    "32 25 0:53 / /tmp rw - tmpfs tmpfs rw\n"
    "33 22 0:30 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"
    "34 25 0:54 / /run rw - tmpfs tmpfs rw\n"
    "35 34 0:55 / /run/user/1000 rw - tmpfs tmpfs rw\n"
    "36 34 8:49 / /run/media/me/DISK rw - ext4 /dev/sdd1 rw\n"
    "37 25 8:65 / /mnt/usb rw - ext4 /dev/sde1 rw\n"
    "38 25 8:81 / /data rw - xfs /dev/sdf1 rw\n"
    "39 25 0:60 / /var/lib/docker/overlay2/x/merged rw - overlay overlay rw\n"
    "40 23 0:61 / /proc/sys/fs/binfmt_misc rw - binfmt_misc binfmt_misc rw\n"
    "41 24 0:62 / /dev/shm rw - tmpfs tmpfs rw\n"
    "42 25 0:63 / /mnt/fat rw - fuse.fusefat fusefat rw\n";

DeviceFacts fixtureFacts()
{
    DeviceFacts facts;
    facts.deviceName = [](const std::string& source) -> std::string {
        // rfind with position 0 matches only at the start: "/dev/sda2" gives "sda2", while "tmpfs"
        // or "//WinBox/Share" gives an empty name.
        return source.rfind("/dev/", 0) == 0 ? source.substr(5) : std::string();
    };
    facts.label = [](const std::string& device) -> std::string {
        // sdb1 is the /data mount that sdf1 later covers; its label would turn up in the results
        // if the covered mount were used.
        static const std::map<std::string, std::string> labels = {
            {"sda2", "System"}, {"sdf1", "Archive"}, {"sdb1", "Hidden Old"}, {"sr0", "DVD 2001"}};
        const auto it = labels.find(device);
        return it == labels.end() ? std::string() : it->second;
    };
    // Only sde1 is reported removable, so /mnt/usb depends on this answer, while sdc1 and sdd1
    // must come out Removable without it, being mounted under /media and /run/media.
    facts.removable = [](const std::string& device) { return device == "sde1"; };
    return facts;
}

struct Expected {
    char letter;
    const char* mountPoint;
    DriveType type;
    const char* fsType;
    const char* label;
    // The source in lower case for network mounts, as "FileSrv:/Export" gives "filesrv:/export";
    // empty for the others.
    const char* networkName;
};

TEST(MountTableTest, GivesLettersAndTypesToRealFileSystemsInMountOrder)
{
    const MountTable table(fixtureMountInfo, fixtureFacts());
    // Letters run from c without gaps, as mounts left out use none up: sysfs, proc, overlay and
    // the like, but also the tmpfs mounts on /run, /run/user/1000 and /dev/shm, though /tmp gets
    // one. /data keeps the place of its first mount, d, with the details of its last.
    const Expected expected[] = {
        {'c', "/", DriveType::Fixed, "ext4", "System", ""},
        // Mounted over again: counted once, as the mount that shows.
        {'d', "/data", DriveType::Fixed, "xfs", "Archive", ""},
        {'e', "/media/me/STICK ONE", DriveType::Removable, "vfat", "", ""},
        {'f', "/media/cdrom", DriveType::CdRom, "iso9660", "DVD 2001", ""},
        {'g', "/mnt/nfs", DriveType::Network, "nfs4", "", "filesrv:/export"},
        {'h', "/mnt/win", DriveType::Network, "cifs", "", "//winbox/share"},
        {'i', "/mnt/ssh", DriveType::Network, "fuse.sshfs", "", "me@host:/home"},
        {'j', "/tmp", DriveType::RamDisk, "tmpfs", "", ""},
        {'k', "/run/media/me/DISK", DriveType::Removable, "ext4", "", ""},
        {'l', "/mnt/usb", DriveType::Removable, "ext4", "", ""},
        {'m', "/mnt/fat", DriveType::Fixed, "fuse.fusefat", "", ""},
    };
    const std::vector<DriveInfo>& drives = table.drives();
    // Must stop the test on a mismatch, since the loop indexes expected by the size of drives.
    ASSERT_EQ(drives.size(), std::size(expected));
    for (std::size_t i = 0; i < drives.size(); ++i) {
        SCOPED_TRACE(expected[i].mountPoint);
        EXPECT_EQ(drives[i].letter, expected[i].letter);
        EXPECT_EQ(drives[i].mountPoint, expected[i].mountPoint);
        EXPECT_EQ(drives[i].type, expected[i].type);
        EXPECT_EQ(drives[i].fsType, expected[i].fsType);
        EXPECT_EQ(drives[i].label, expected[i].label);
        EXPECT_EQ(drives[i].networkName, expected[i].networkName);
    }
}

TEST(MountTableTest, FindsTheDeepestMountHoldingAPath)
{
    const MountTable table(fixtureMountInfo, fixtureFacts());
    EXPECT_EQ(table.driveHolding("/media/me/STICK ONE/Scans")->letter, 'e');
    // A shared prefix is not enough: "STICK ONEx" is a sibling of the mount point, so the path
    // belongs to the root.
    EXPECT_EQ(table.driveHolding("/media/me/STICK ONEx")->letter, 'c');
    // Neither /run/user/1000 nor /run has a letter, so the search goes on up to the root.
    EXPECT_EQ(table.driveHolding("/run/user/1000/doc")->letter, 'c');
    // Unlettered mounts still tell the volume.
    EXPECT_EQ(table.mountHolding("/run/user/1000/doc")->mountPoint, "/run/user/1000");
    EXPECT_EQ(table.mountHolding("/")->fsType, "ext4");
    // Letters are stored in lower case but looked up in either case. The fixture ends at m, so z
    // gives null.
    EXPECT_EQ(table.drive('G')->mountPoint, "/mnt/nfs");
    EXPECT_EQ(table.drive('z'), nullptr);
}

TEST(MountTableTest, GivesAtMostTwentyFourLettersAndAlwaysTheRoot)
{
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += std::to_string(100 + i) + " 1 8:" + std::to_string(i) + " / /mnt/d" + std::to_string(i)
            + " rw - ext4 /dev/sdx" + std::to_string(i) + " rw\n";
    const MountTable table(text, DeviceFacts{});
    // c to z is 24 letters. The root takes c and /mnt/d0 takes d, so z, 22 letters on, falls to
    // /mnt/d22; d23 to d29 get none.
    ASSERT_EQ(table.drives().size(), 24u);
    // No line for "/": c: stands for it all the same.
    EXPECT_EQ(table.drives().front().mountPoint, "/");
    EXPECT_EQ(table.drives()[1].mountPoint, "/mnt/d0");
    EXPECT_EQ(table.drives().back().letter, 'z');
    EXPECT_EQ(table.drives().back().mountPoint, "/mnt/d22");
}

TEST(MountTableTest, IgnoresBrokenLines)
{
    // The second line lacks the source after its type. The last has no newline at its end and must
    // still count, giving two drives: the root that is there regardless, and /ok.
    const MountTable table("garbage\n25 1 8:2 / / rw - ext4\n\n26 1 8:3 / /ok rw - ext4 /dev/sdb1 rw", DeviceFacts{});
    ASSERT_EQ(table.drives().size(), 2u);
    EXPECT_EQ(table.drives()[1].mountPoint, "/ok");
}

TEST(MountTableTest, DecodesEscapes)
{
    EXPECT_EQ(MountTable::decodeOctalEscapes("/a\\040b\\011c\\134d\\012"), "/a b\tc\\d\n");
    // An escape needs three octal digits: 9 is not one, and \04 ends a digit short. Both stay as
    // they are.
    EXPECT_EQ(MountTable::decodeOctalEscapes("/a\\9x\\04"), "/a\\9x\\04");
    EXPECT_EQ(MountTable::decodeHexEscapes("My\\x20Disk\\x2fX"), "My Disk/X");
    // Likewise for hex, which needs two digits after \x.
    EXPECT_EQ(MountTable::decodeHexEscapes("A\\xZZ\\x2"), "A\\xZZ\\x2");
}

TEST(MountTableTest, TellsWhichVolumesIgnoreCase)
{
    // For FUSE the type alone may not tell: plain "fuse" counts because its source is fusefat. The
    // last two rows guard against looking for "fat" just anywhere, as it appears there in a host
    // and a device name.
    struct Case {
        const char* fsType;
        const char* source;
        bool insensitive;
    } cases[] = {
        {"vfat", "/dev/sdc1", true},
        {"msdos", "/dev/fd0", true},
        {"exfat", "/dev/sdc1", true},
        {"ntfs3", "/dev/sdc1", true},
        {"ntfs", "/dev/sdc1", true},
        {"cifs", "//srv/x", true},
        {"smb3", "//srv/x", true},
        {"fuse.fusefat", "fusefat", true},
        {"fuse", "fusefat", true},
        {"fuseblk.exfat", "/dev/sdc1", true},
        {"ext4", "/dev/sda1", false},
        {"xfs", "/dev/sda1", false},
        {"tmpfs", "tmpfs", false},
        {"nfs4", "srv:/x", false},
        {"fuse.sshfs", "me@fathost:/", false},
        {"fuseblk", "/dev/fat0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fsType);
        EXPECT_EQ(MountTable::caseInsensitive(c.fsType, c.source), c.insensitive);
    }
}

}  // namespace
}  // namespace stampwell
