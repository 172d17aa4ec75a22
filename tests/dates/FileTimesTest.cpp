/*
 * Exercises reading and writing of a file's last-write time against real files. Each test gets its
 * own temporary folder. The calls under test take bare names, which resolve there through the
 * working folder, while setup and checks go through full paths from folder.file. Results are plain
 * numbers: 0 for success, 2 for a missing file, 5 for one that is refused.
 */
#include "platform/FileTimes.h"

#include "support/WorkingFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace stampwell {
namespace {

using test::WorkingFolder;
using test::TempFolder;

class FileTimesTest : public ::testing::Test {
protected:
    TempFolder folder;
    // Must stay below folder: members are built in order and destroyed in reverse, so the path
    // exists first and the folder goes last.
    WorkingFolder here{folder.path()};

    struct stat statOf(const std::string& name)
    {
        struct stat st {};
        // EXPECT, because ASSERT needs a void function; after a failure the caller gets the zeroed
        // struct.
        EXPECT_EQ(::stat(folder.file(name).c_str(), &st), 0);
        return st;
    }

    void setAccessTime(const std::string& name, time_t seconds, long nanoseconds)
    {
        // The first slot is the access time, the second the write time, which UTIME_OMIT leaves
        // alone.
        timespec times[2] = {{seconds, nanoseconds}, {0, UTIME_OMIT}};
        ASSERT_EQ(::utimensat(AT_FDCWD, folder.file(name).c_str(), times, 0), 0);
    }
};

TEST_F(FileTimesTest, ReadsTheLastWriteTimeWithNanoseconds)
{
    folder.makeFile("a.txt", "x");
    folder.setMtime("a.txt", 1078495629, 900000000);
    FileTime t;
    ASSERT_EQ(FileTimes::read("a.txt", t), 0);
    EXPECT_EQ(t.seconds, 1078495629);
    EXPECT_EQ(t.nanoseconds, 900000000);
}

TEST_F(FileTimesTest, WritesTheLastWriteTimeOnlyAndKeepsTheAccessTime)
{
    folder.makeFile("a.txt", "content");
    setAccessTime("a.txt", 1000000000, 123456789);
    ASSERT_EQ(FileTimes::write("a.txt", FileTime{1078495628, 0}), 0);
    const struct stat st = statOf("a.txt");
    EXPECT_EQ(st.st_mtim.tv_sec, 1078495628);
    EXPECT_EQ(st.st_mtim.tv_nsec, 0);
    EXPECT_EQ(st.st_atim.tv_sec, 1000000000);
    EXPECT_EQ(st.st_atim.tv_nsec, 123456789);
    // Seven is the length of "content": setting the time must not truncate the file.
    EXPECT_EQ(st.st_size, 7);
}

TEST_F(FileTimesTest, NamesAreBytes)
{
    // A backslash is part of the name, and the name need not be UTF-8.
    for (const std::string& name : {std::string("a\\b.txt"), std::string("caf\xE9.txt")}) {
        folder.makeFile(name);
        ASSERT_EQ(FileTimes::write(name, FileTime{1078495628, 0}), 0) << name;
        FileTime t;
        ASSERT_EQ(FileTimes::read(name, t), 0) << name;
        EXPECT_EQ(t.seconds, 1078495628);
    }
}

TEST_F(FileTimesTest, AReadOnlyFileIsRefusedEvenForRoot)
{
    folder.makeFile("ro.txt");
    folder.setMtime("ro.txt", 1078495628);
    // Root may open a 0444 file for writing, so the expected 5 cannot rest on a failing open
    // alone.
    ASSERT_EQ(::chmod(folder.file("ro.txt").c_str(), 0444), 0);
    EXPECT_EQ(FileTimes::write("ro.txt", FileTime{1200000000, 0}), 5);
    EXPECT_EQ(folder.mtime("ro.txt"), 1078495628);
    FileTime t;
    EXPECT_EQ(FileTimes::read("ro.txt", t), 0);  // reading is fine
}

TEST_F(FileTimesTest, AFileHeldOpenElsewhereCanStillBeReadAndWritten)
{
    folder.makeFile("open.txt");
    const int fd = ::open(folder.file("open.txt").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    FileTime t;
    EXPECT_EQ(FileTimes::read("open.txt", t), 0);
    EXPECT_EQ(FileTimes::write("open.txt", FileTime{1078495628, 0}), 0);
    ::close(fd);
}

TEST_F(FileTimesTest, OnlyRegularFilesQualifyAndNothingHangs)
{
    folder.makeFolder("sub");
    ASSERT_EQ(::mkfifo(folder.file("pipe").c_str(), 0644), 0);
    FileTime t;
    EXPECT_EQ(FileTimes::read("missing.txt", t), 2);
    EXPECT_EQ(FileTimes::write("missing.txt", FileTime{1078495628, 0}), 2);
    EXPECT_EQ(FileTimes::read("sub", t), 5);
    EXPECT_EQ(FileTimes::write("sub", FileTime{1078495628, 0}), 5);
    EXPECT_EQ(FileTimes::read("pipe", t), 5);                         // no writer: no wait
    // Only failure is asked for: a non-blocking open for writing without a reader fails with an
    // error of its own.
    EXPECT_NE(FileTimes::write("pipe", FileTime{1078495628, 0}), 0);  // no reader: no wait
}

TEST_F(FileTimesTest, DescriptorsAreClosedOnEveryPath)
{
    folder.makeFile("a.txt");
    folder.makeFolder("sub");
    // open returns the lowest free number, so a descriptor leaked in the loop would make the
    // second number higher.
    const int before = ::open("/dev/null", O_RDONLY);
    ::close(before);
    FileTime t;
    for (int i = 0; i < 50; ++i) {
        FileTimes::read("a.txt", t);
        FileTimes::read("sub", t);
        FileTimes::write("a.txt", FileTime{1078495628, 0});
        FileTimes::write("sub", FileTime{1078495628, 0});
    }
    const int after = ::open("/dev/null", O_RDONLY);
    ::close(after);
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace stampwell
