// File dates on a real FAT volume through FUSE, which reports a time change
// that leaves the access time "unchanged" (UTIME_OMIT) as done and then
// writes nothing.
#include "platform/FileDescriptor.h"
#include "platform/FileTimes.h"

#include "support/VfatFixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace stampwell {
namespace {

constexpr long long May5th2001 = 989056800;   // 2001-05-05 10:00:00 UTC
constexpr long long Jan1st2010 = 1262340004;  // 2010-01-01 10:00:04 UTC, an even second

class VfatFileTimesTest : public test::VfatFixture {
protected:
    VfatFileTimesTest() : VfatFixture("the write is covered on the system's own volume") {}
};

TEST_F(VfatFileTimesTest, TheLastWriteTimeReachesTheVolume)
{
    {
        const FileDescriptor fd(::open("OLD.TXT", O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644));
        ASSERT_TRUE(fd);
        ASSERT_EQ(::write(fd.get(), "dated", 5), 5);
        const timespec dated[2] = {{May5th2001, 0}, {May5th2001, 0}};
        ASSERT_EQ(::futimens(fd.get(), dated), 0);
    }

    ASSERT_EQ(FileTimes::write("OLD.TXT", FileTime{Jan1st2010, 0}), 0);
    FileTime t;
    ASSERT_EQ(FileTimes::read("OLD.TXT", t), 0);
    EXPECT_EQ(t.seconds, Jan1st2010);

    remount();
    ASSERT_EQ(FileTimes::read("OLD.TXT", t), 0);
    EXPECT_EQ(t.seconds, Jan1st2010);
    struct stat st {};
    ASSERT_EQ(::stat("OLD.TXT", &st), 0);
    EXPECT_EQ(st.st_size, 5);
}

}  // namespace
}  // namespace stampwell
