// The read-only attribute where a volume keeps one and Linux shows it. The
// kernel's vfat driver stands in here through the seam (this machine's
// kernel may have no vfat to mount); NTFS through ntfs-3g is tested on a
// real volume (FuseVolumesTest).
#include "platform/DosAttributes.h"

#include "platform/FileDescriptor.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/magic.h>
#include <optional>
#include <sys/stat.h>

namespace stampwell {
namespace {

constexpr long FuseMagic = FUSE_SUPER_MAGIC;
constexpr long Ext4Magic = EXT4_SUPER_MAGIC;

struct Case {
    const char* what;
    long volumeType;
    std::optional<std::uint32_t> fat;   // what the FAT ioctl gives
    std::optional<std::uint32_t> ntfs;  // what the NTFS attribute gives
    mode_t mode;
    bool readOnly;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.what;
}

class DosAttributesTest : public ::testing::TestWithParam<Case> {};

TEST_P(DosAttributesTest, ReadOnlyIsTheVolumesAttributeWhereItShowsOne)
{
    const Case& c = GetParam();
    int askedFat = 0;
    int askedNtfs = 0;
    const DosAttributes::Sources sources{
        [&c](int) { return c.volumeType; },
        [&c, &askedFat](int) {
            ++askedFat;
            return c.fat;
        },
        [&c, &askedNtfs](int) {
            ++askedNtfs;
            return c.ntfs;
        },
    };
    EXPECT_EQ(DosAttributes::readOnly(3, c.mode, sources), c.readOnly);
    // Each kind is asked only where it may answer.
    EXPECT_EQ(askedFat, c.volumeType == MSDOS_SUPER_MAGIC ? 1 : 0);
    EXPECT_EQ(askedNtfs, c.volumeType == FuseMagic ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Volumes, DosAttributesTest,
    ::testing::Values(
        Case{"vfat, attribute set, write bits", MSDOS_SUPER_MAGIC, 0x21, std::nullopt, 0100644, true},
        Case{"vfat, attribute clear, no write bits (fmask)", MSDOS_SUPER_MAGIC, 0x20, std::nullopt, 0100444, false},
        Case{"vfat, hidden and system only", MSDOS_SUPER_MAGIC, 0x06, std::nullopt, 0100755, false},
        Case{"vfat, the ioctl refused (no right to read)", MSDOS_SUPER_MAGIC, std::nullopt, std::nullopt, 0100444,
             true},
        Case{"ntfs-3g, attribute set, mode 777", FuseMagic, std::nullopt, 0x21, 0100777, true},
        Case{"ntfs-3g, attribute clear, mode 777", FuseMagic, std::nullopt, 0x20, 0100777, false},
        Case{"FUSE without the attribute (fusefat, exfat-fuse)", FuseMagic, std::nullopt, std::nullopt, 0100755, false},
        Case{"FUSE without the attribute, no write bits", FuseMagic, std::nullopt, std::nullopt, 0100555, true},
        Case{"ext4, no write bits", Ext4Magic, 0x01, 0x01, 0100444, true},
        Case{"ext4, write bits", Ext4Magic, 0x01, 0x01, 0100600, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

// On the system's own volume the mode is all there is.
TEST(DosAttributesOnThisVolume, TheModeTellsWhereTheVolumeKeepsNoAttribute)
{
    test::TempFolder folder;
    folder.makeFile("f");
    const FileDescriptor fd(::open(folder.file("f").c_str(), O_PATH | O_CLOEXEC));
    ASSERT_TRUE(fd);
    EXPECT_FALSE(DosAttributes::of(fd.get()).has_value());
    EXPECT_FALSE(DosAttributes::readOnly(fd.get(), 0100644));
    EXPECT_TRUE(DosAttributes::readOnly(fd.get(), 0100444));
}

}  // namespace
}  // namespace stampwell
