#include "app/DatedFiles.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace stampwell {
namespace {

FileIdentity file(std::uint64_t device, std::uint64_t inode)
{
    return FileIdentity{device, inode, true};
}

TEST(DatedFiles, NotesEachFileOnceByDeviceAndInode)
{
    DatedFiles dated;
    EXPECT_FALSE(dated.contains(file(1, 7)));
    EXPECT_TRUE(dated.add(file(1, 7)));
    EXPECT_TRUE(dated.contains(file(1, 7)));
    EXPECT_FALSE(dated.add(file(1, 7)));
    // The same inode number on another volume is another file.
    EXPECT_FALSE(dated.contains(file(2, 7)));
    EXPECT_TRUE(dated.add(file(2, 7)));
    EXPECT_FALSE(dated.contains(file(1, 8)));
}

TEST(DatedFiles, AFileOfUnknownIdentityIsAlwaysNew)
{
    DatedFiles dated;
    const FileIdentity unknown;
    EXPECT_TRUE(dated.add(unknown));
    EXPECT_TRUE(dated.add(unknown));
    EXPECT_FALSE(dated.contains(unknown));
    // Nor does it stand for the file whose numbers it happens to hold.
    EXPECT_TRUE(dated.add(file(0, 0)));
    EXPECT_FALSE(dated.contains(unknown));
}

// Many files, in the runs of inode numbers a folder hands out and spread
// over two volumes: every one is found after the table has grown many
// times, and none that was not added.
TEST(DatedFiles, KeepsEveryFileAsItGrows)
{
    DatedFiles dated;
    constexpr std::uint64_t Count = 100000;
    for (std::uint64_t i = 0; i < Count; ++i)
        ASSERT_TRUE(dated.add(file(i % 2 + 1, 1000 + i))) << i;
    for (std::uint64_t i = 0; i < Count; ++i) {
        ASSERT_TRUE(dated.contains(file(i % 2 + 1, 1000 + i))) << i;
        ASSERT_FALSE(dated.add(file(i % 2 + 1, 1000 + i))) << i;
        ASSERT_FALSE(dated.contains(file(2 - i % 2, 1000 + i))) << i;
    }
    EXPECT_FALSE(dated.contains(file(1, 1000 + Count)));
}

// Numbers far apart, and numbers that share all but their lowest bits
// with another volume's: each file is told apart from every other.
TEST(DatedFiles, TellsApartScatteredAndNeighbouringNumbers)
{
    DatedFiles dated;
    constexpr std::uint64_t Count = 20000;
    for (std::uint64_t i = 0; i < Count; ++i)
        ASSERT_TRUE(dated.add(file(9, i * 1000003 + 5))) << i;
    for (std::uint64_t i = 0; i < Count; ++i) {
        ASSERT_TRUE(dated.contains(file(9, i * 1000003 + 5))) << i;
        ASSERT_FALSE(dated.contains(file(9, i * 1000003 + 6))) << i;
        ASSERT_FALSE(dated.contains(file(8, i * 1000003 + 5))) << i;
    }
    for (std::uint64_t inode : {0ULL, 63ULL, 64ULL, ~0ULL}) {
        EXPECT_FALSE(dated.contains(file(3, inode))) << inode;
        EXPECT_TRUE(dated.add(file(3, inode))) << inode;
        EXPECT_TRUE(dated.contains(file(3, inode))) << inode;
        EXPECT_FALSE(dated.add(file(3, inode))) << inode;
    }
    EXPECT_FALSE(dated.contains(file(3, 1)));
    EXPECT_FALSE(dated.contains(file(3, 62)));
    EXPECT_FALSE(dated.contains(file(3, 65)));
}

}  // namespace
}  // namespace stampwell
