// exFAT and NTFS volumes as users carry them, through FUSE: exfat-fuse on a
// block device (the mount shows only "fuseblk") and ntfs-3g on an image file
// (the mount shows only "fuse"), whose kind the device tells; NTFS keeps the
// read-only attribute of the Windows model beside a mode of 777.
#include "platform/DosAttributes.h"
#include "platform/ErrorCodes.h"
#include "platform/FileTimes.h"
#include "platform/Folders.h"
#include "platform/LinuxPlatform.h"
#include "platform/VolumeHold.h"

#include "support/FuseImageVolume.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <memory>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace stampwell {
namespace {

using test::FuseImageVolume;

constexpr long long May5th2001 = 989056800;   // 2001-05-05 10:00:00 UTC
constexpr long long Jan1st2010 = 1262340004;  // 2010-01-01 10:00:04 UTC

// The drive letter of a mount point, upper case; "" when it has none.
std::string letterOf(LinuxPlatform& p, const std::string& mountPoint)
{
    for (const DriveInfo& d : p.drives())
        if (d.mountPoint == mountPoint)
            return std::string(1, static_cast<char>(d.letter - 'a' + 'A'));
    return {};
}

std::string fsTypeOf(LinuxPlatform& p, const std::string& mountPoint)
{
    for (const DriveInfo& d : p.drives())
        if (d.mountPoint == mountPoint)
            return d.fsType;
    return {};
}

class FuseVolumesTest : public ::testing::TestWithParam<FuseImageVolume::Kind> {
protected:
    void SetUp() override
    {
        volume = std::make_unique<FuseImageVolume>(folder.path(), GetParam());
        if (!volume->mounted())
            GTEST_SKIP() << "no such volume through FUSE here: " << volume->problem();
    }
    void TearDown() override
    {
        if (::chdir("/") != 0)
            ADD_FAILURE() << "cannot leave the volume";
        volume.reset();
    }

    test::TempFolder folder;
    std::unique_ptr<FuseImageVolume> volume;
};

// A typed path takes the case the volume stores, and the volume counts as
// ignoring case, though its mount names no FAT or NTFS driver.
TEST_P(FuseVolumesTest, TypedNamesTakeTheStoredCase)
{
    ASSERT_EQ(::mkdir((volume->root() + "/sw").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((volume->root() + "/sw/blank").c_str(), 0755), 0);
    LinuxPlatform::Config config;
    config.startFolder = folder.path();
    LinuxPlatform p(config);
    const std::string letter = letterOf(p, volume->root());
    ASSERT_FALSE(letter.empty()) << "the volume has no drive letter";
    EXPECT_EQ(fsTypeOf(p, volume->root()), GetParam() == FuseImageVolume::Kind::Exfat ? "fuseblk" : "fuse");

    FolderPath resolved;
    ASSERT_EQ(p.resolveFolder(letter + ":\\SW\\BLANK", resolved), 0);
    EXPECT_EQ(resolved.names, (std::vector<std::string>{"sw", "blank"}));
    ASSERT_EQ(p.setCurrentFolder(letter + ":\\SW\\BLANK"), 0);
    EXPECT_EQ(p.currentFolder(), letter + ":\\sw\\blank");
    EXPECT_FALSE(p.volumeFlags(p.currentFolder()).caseSensitive);
    EXPECT_TRUE(p.volumeFlags("C:\\").caseSensitive);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FuseVolumesTest,
                         ::testing::Values(FuseImageVolume::Kind::Exfat, FuseImageVolume::Kind::Ntfs),
                         [](const ::testing::TestParamInfo<FuseImageVolume::Kind>& info) {
                             return info.param == FuseImageVolume::Kind::Exfat ? "exFAT" : "NTFS";
                         });

// Runs setfattr, as a user would mark a file read-only on the volume.
bool setNtfsAttributes(const std::string& path, const char* hex)
{
    const std::vector<std::string> args = {"setfattr", "-n", "system.ntfs_attrib_be", "-v", hex, path};
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, "setfattr", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class NtfsAttributesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        volume.emplace(folder.path(), FuseImageVolume::Kind::Ntfs);
        if (!volume->mounted())
            GTEST_SKIP() << "no NTFS volume through FUSE here: " << volume->problem();
        // ntfs-3g stores names as UTF-16: one that is no UTF-8 cannot be
        // made there, a backslash can.
        for (const char* name : {"plain.txt", "ro.txt", "ro\\back.txt"}) {
            std::ofstream(file(name)) << "x";
            const timespec dated[2] = {{May5th2001, 0}, {May5th2001, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, file(name).c_str(), dated, 0), 0);
        }
        ASSERT_TRUE(setNtfsAttributes(file("ro.txt"), "0x00000021"));
        ASSERT_TRUE(setNtfsAttributes(file("ro\\back.txt"), "0x00000001"));
        ASSERT_EQ(::symlink("ro.txt", file("link to ro").c_str()), 0);
        // A link from another volume to the marked file.
        ASSERT_EQ(::symlink(file("ro.txt").c_str(), (folder.path() + "/outside link").c_str()), 0);
    }
    void TearDown() override
    {
        if (volume)
            volume.reset();
    }

    std::string file(const std::string& name) const { return volume->root() + "/" + name; }

    static long long mtime(const std::string& path)
    {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_mtim.tv_sec) : -1;
    }

    test::TempFolder folder;
    std::optional<FuseImageVolume> volume;
};

// ntfs-3g shows every file as mode 777; the attribute is what says
// read-only, and such a file keeps its date, from root as well.
TEST_F(NtfsAttributesTest, AFileMarkedReadOnlyKeepsItsDate)
{
    struct stat st {};
    ASSERT_EQ(::stat(file("ro.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0777u);

    const struct {
        std::string path;
        int written;
    } cases[] = {
        {file("plain.txt"), syserr::Success},
        {file("ro.txt"), syserr::AccessDenied},
        {file("ro\\back.txt"), syserr::AccessDenied},
        {file("link to ro"), syserr::AccessDenied},
        {folder.path() + "/outside link", syserr::AccessDenied},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileTimes::write(c.path, FileTime{Jan1st2010, 0}), c.written) << c.path;
        const LastWriteMove moved = FileTimes::move(c.path, [](const FileTime&, const FileIdentity&) {
            return FileTime{Jan1st2010, 0};
        });
        EXPECT_EQ(moved.read, 0) << c.path;
        EXPECT_EQ(moved.written, c.written) << c.path;
    }
    EXPECT_EQ(mtime(file("plain.txt")), Jan1st2010);
    EXPECT_EQ(mtime(file("ro.txt")), May5th2001);
    EXPECT_EQ(mtime(file("ro\\back.txt")), May5th2001);

    // Cleared, the attribute lets the date through.
    ASSERT_TRUE(setNtfsAttributes(file("ro.txt"), "0x00000020"));
    EXPECT_EQ(FileTimes::write(file("ro.txt"), FileTime{Jan1st2010, 0}), syserr::Success);
    EXPECT_EQ(mtime(file("ro.txt")), Jan1st2010);
}

// A pass holds the volumes' kinds: each file is still judged by its own
// volume's, the one a file of another volume was judged by before or not.
TEST_F(NtfsAttributesTest, AHoldJudgesEachFileByItsOwnVolume)
{
    const std::string here = folder.path() + "/here.txt";
    std::ofstream(here) << "x";
    LinuxPlatform::Config config;
    config.startFolder = folder.path();
    LinuxPlatform p(config);
    {
        const VolumeHold outer(p);
        const VolumeHold inner(p);
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(FileTimes::write(here, FileTime{Jan1st2010, 0}), syserr::Success);
            EXPECT_EQ(FileTimes::write(file("ro.txt"), FileTime{Jan1st2010, 0}), syserr::AccessDenied);
            EXPECT_EQ(FileTimes::write(file("plain.txt"), FileTime{Jan1st2010, 0}), syserr::Success);
        }
    }
    EXPECT_EQ(mtime(file("ro.txt")), May5th2001);
    // Released: the attribute, cleared meanwhile, lets the date through.
    ASSERT_TRUE(setNtfsAttributes(file("ro.txt"), "0x00000020"));
    EXPECT_EQ(FileTimes::write(file("ro.txt"), FileTime{Jan1st2010, 0}), syserr::Success);
}

// What the program shows as the read-only attribute is the volume's.
TEST_F(NtfsAttributesTest, TheAttributesShowTheVolumesReadOnlyBit)
{
    LinuxPlatform::Config config;
    config.startFolder = folder.path();
    LinuxPlatform p(config);
    const std::string letter = letterOf(p, volume->root());
    ASSERT_FALSE(letter.empty()) << "the volume has no drive letter";
    const struct {
        std::string name;
        bool readOnly;
    } cases[] = {{"plain.txt", false}, {"ro.txt", true}, {"link to ro", true}};
    for (const auto& c : cases) {
        ASSERT_EQ(p.setCurrentFolder(letter + ":\\"), 0);
        std::uint32_t bits = 0;
        ASSERT_EQ(p.attributes(c.name, bits), 0) << c.name;
        EXPECT_EQ((bits & attr::ReadOnly) != 0, c.readOnly) << c.name;
        EXPECT_NE(bits & attr::Archive, 0u) << c.name;
    }
    ASSERT_EQ(::chdir("/"), 0);
}

}  // namespace
}  // namespace stampwell
