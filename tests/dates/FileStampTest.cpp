/*
 * Checks reading and writing a file's modification time, from SetFileStamp down to real files in a
 * temporary folder. A write takes a TDate as local wall-clock time, cuts it to the even second and
 * stores it as UTC; a read goes the other way and ends as regional text. LinuxPlatform fills both
 * the FileDates and the LocalTime role, and small doubles replace one role at a time to force a
 * failure. The time zone tests pin Europe/Berlin before they touch a file.
 */
#include "dates/FileStamp.h"

#include "dates/DosDateTime.h"
#include "dates/NewDate.h"
#include "platform/LinuxPlatform.h"

#include "support/DateValues.h"
#include "support/ScopedTimeZone.h"
#include "support/TempFolder.h"
#include "support/WallClock.h"
#include "support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <stdexcept>
#include <sys/stat.h>

namespace stampwell {
namespace {

using test::at;
using test::german;
using test::ScopedTimeZone;
using test::TempFolder;
using test::wallSeconds;
using test::WorkingFolder;

// Each double stands in for one role and leaves the rest of it to the real
// Linux layer.
class RefusingWrites : public FileDates {
public:
    // Holds a reference only, so the real object must outlive the double. The fixture's members
    // do, as the doubles are locals of a test.
    explicit RefusingWrites(FileDates& real) : real_(real) {}
    // Counts attempts, so a test can tell a refused write from one that was never tried.
    int writes = 0;
    int readLastWrite(const std::string& name, FileTime& out) override { return real_.readLastWrite(name, out); }
    int writeLastWrite(const std::string&, const FileTime&) override
    {
        ++writes;
        return 5;
    }

private:
    FileDates& real_;
};

// Fails each read, even of a file that exists, so the error path is reached without damaging a
// real file.
class FailingReads : public FileDates {
public:
    explicit FailingReads(FileDates& real) : real_(real) {}
    int readLastWrite(const std::string&, FileTime&) override { return 32; }
    int writeLastWrite(const std::string& name, const FileTime& time) override
    {
        return real_.writeLastWrite(name, time);
    }

private:
    FileDates& real_;
};

// Throws only on the way from local time to UTC, the direction a write needs; reading still works.
class ThrowingTime : public LocalTime {
public:
    explicit ThrowingTime(LocalTime& real) : real_(real) {}
    std::int64_t utcToLocal(std::int64_t utcSeconds) override { return real_.utcToLocal(utcSeconds); }
    std::int64_t localToUtc(std::int64_t) override { throw std::runtime_error("broken"); }

private:
    LocalTime& real_;
};

// The process is in a fresh folder, so bare names work as in the program.
// Times of day are UTC unless a test pins a zone.
class FileStampTest : public ::testing::Test {
protected:
    // Order matters: folder has to exist before here can use its path, and since members are
    // destroyed in reverse, here goes first at the end. The references files and time come last
    // because they bind to system.
    TempFolder folder;
    WorkingFolder here{folder.path()};
    LinuxPlatform system;
    FileDates& files = system;
    LocalTime& time = system;

    // The time is set after the data, since writing the data would itself move the modification
    // time to now. mtime is in UTC seconds.
    void makeFile(const std::string& name, std::int64_t mtime, long nanoseconds = 0)
    {
        folder.makeFile(name, "data");
        folder.setMtime(name, mtime, nanoseconds);
    }

    struct timespec accessTime(const std::string& name)
    {
        struct stat st {};
        // EXPECT and not ASSERT, because ASSERT returns without a value and doesn't compile in a
        // function that returns one. On failure the zeroed st is used.
        EXPECT_EQ(::stat(folder.file(name).c_str(), &st), 0);
        return st.st_atim;
    }
};

// Takes the call as a function so that it runs inside the try block here.
void expectDateError(const std::function<void()>& f)
{
    try {
        f();
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Invalid argument to date encode");
    }
}

TEST_F(FileStampTest, ShowsTheDateAtTheEvenSecond)
{
    // The time is cut down, never rounded up: b.txt at 10:15:07.9 shows 10:15:06, the same as
    // c.txt. late.txt shows that dates after 2099 can still be read, though they aren't written.
    makeFile("a.txt", wallSeconds(2004, 3, 5, 14, 7, 9));
    makeFile("b.txt", wallSeconds(2004, 3, 5, 10, 15, 7), 900000000);
    makeFile("c.txt", wallSeconds(2004, 3, 5, 10, 15, 6));
    makeFile("midnight.txt", wallSeconds(2004, 3, 5));
    makeFile("late.txt", wallSeconds(2107, 12, 31, 23, 59, 59));
    EXPECT_EQ(FileStamp::text(files, time, "a.txt", german()), "05.03.2004 14:07:08");
    EXPECT_EQ(FileStamp::text(files, time, "b.txt", german()), "05.03.2004 10:15:06");
    EXPECT_EQ(FileStamp::text(files, time, "c.txt", german()), "05.03.2004 10:15:06");
    EXPECT_EQ(FileStamp::text(files, time, "midnight.txt", german()), "05.03.2004");
    EXPECT_EQ(FileStamp::text(files, time, "late.txt", RegionalSettings{}), "12/31/07 11:59:58 pm");
}

TEST_F(FileStampTest, AnUnreadableDateRaisesTheDateError)
{
    makeFile("old.txt", wallSeconds(1979, 12, 31, 23, 59, 59));
    makeFile("future.txt", wallSeconds(2108, 1, 1));
    makeFile("fine.txt", wallSeconds(2004, 3, 5));
    // readPacked doesn't throw; it returns FailureValue, whose month 15 no date can have. For
    // text, a year outside the form, a missing file and a failed read all end in the same date
    // error.
    EXPECT_EQ(FileStamp::readPacked(files, time, "old.txt"), DosDateTime::FailureValue);
    expectDateError([&] { FileStamp::text(files, time, "old.txt", german()); });
    expectDateError([&] { FileStamp::text(files, time, "future.txt", german()); });
    expectDateError([&] { FileStamp::text(files, time, "missing.txt", german()); });
    FailingReads failing{files};
    expectDateError([&] { FileStamp::text(failing, time, "fine.txt", german()); });
}

TEST_F(FileStampTest, AbsoluteModeWritesTheLocalTimeAndKeepsTheAccessTime)
{
    makeFile("a.txt", wallSeconds(2010, 1, 1));
    const struct timespec atime {
        1000000000, 123456789
    };
    // The first entry is the access time, the second the modification time, which UTIME_OMIT
    // leaves alone. The odd nanoseconds would reveal an access time that was rewritten in whole
    // seconds.
    const struct timespec times[2] = {atime, {0, UTIME_OMIT}};
    ASSERT_EQ(::utimensat(AT_FDCWD, folder.file("a.txt").c_str(), times, 0), 0);

    EXPECT_TRUE(SetFileStamp(files, time, "a.txt", NewDate::absolute(at(2024, 3, 15), 10, 15, 7)));
    EXPECT_EQ(folder.mtime("a.txt"), wallSeconds(2024, 3, 15, 10, 15, 6));
    EXPECT_EQ(FileStamp::text(files, time, "a.txt", german()), "15.03.2024 10:15:06");
    EXPECT_EQ(accessTime("a.txt").tv_sec, atime.tv_sec);
    EXPECT_EQ(accessTime("a.txt").tv_nsec, atime.tv_nsec);

    // The time of day comes from the three numbers alone. The 0.9 in the date is dropped, so the
    // result is midnight, shown as a date without time.
    EXPECT_TRUE(SetFileStamp(files, time, "a.txt", NewDate::absolute(at(2024, 3, 15) + 0.9, 0, 0, 0)));
    EXPECT_EQ(FileStamp::text(files, time, "a.txt", german()), "15.03.2024");
}

TEST_F(FileStampTest, OnlyTheYears1980To2099AreWritten)
{
    makeFile("a.txt", wallSeconds(2010, 1, 1));
    EXPECT_FALSE(SetFileStamp(files, time, "a.txt", at(1979, 12, 31, 23, 59, 58)));
    EXPECT_FALSE(SetFileStamp(files, time, "a.txt", at(2100, 1, 1)));
    // Proves that both refusals above left the file untouched, not just that they returned false.
    EXPECT_EQ(folder.mtime("a.txt"), wallSeconds(2010, 1, 1));
    EXPECT_TRUE(SetFileStamp(files, time, "a.txt", at(1980, 1, 1)));
    EXPECT_EQ(folder.mtime("a.txt"), wallSeconds(1980, 1, 1));
    EXPECT_TRUE(SetFileStamp(files, time, "a.txt", at(2099, 12, 31, 23, 59, 59)));
    EXPECT_EQ(folder.mtime("a.txt"), wallSeconds(2099, 12, 31, 23, 59, 58));
}

TEST_F(FileStampTest, AFileThatCannotBeWrittenKeepsItsDate)
{
    makeFile("ro.txt", wallSeconds(2010, 1, 1));
    // Linux lets an owner set the times of a file with mode 0444, and root passes mode checks, so
    // the refusal expected here needs a look at the mode itself.
    ASSERT_EQ(::chmod(folder.file("ro.txt").c_str(), 0444), 0);
    EXPECT_FALSE(SetFileStamp(files, time, "ro.txt", at(2024, 3, 15)));  // also as root
    EXPECT_EQ(folder.mtime("ro.txt"), wallSeconds(2010, 1, 1));
    EXPECT_FALSE(SetFileStamp(files, time, "missing.txt", at(2024, 3, 15)));

    makeFile("a.txt", wallSeconds(2010, 1, 1));
    RefusingWrites refusing{files};
    EXPECT_FALSE(SetFileStamp(refusing, time, "a.txt", at(2024, 3, 15)));
    // Exactly one attempt: a refused write isn't repeated.
    EXPECT_EQ(refusing.writes, 1);
    ThrowingTime throwing{time};
    // The exception must not leave SetFileStamp. It becomes false like other failures, and the
    // date stays as it was because the conversion comes before the write.
    EXPECT_FALSE(SetFileStamp(files, throwing, "a.txt", at(2024, 3, 15)));
    EXPECT_EQ(folder.mtime("a.txt"), wallSeconds(2010, 1, 1));
}

// A summer file shows its summer wall-clock time and a winter file its winter
// time, whatever the season of the run.
TEST_F(FileStampTest, ShowsTheWallClockTimeOfTheFilesOwnSeason)
{
    ScopedTimeZone zone("Europe/Berlin");
    // Noon UTC is 14:00 in July, at UTC+2, and 13:00 in January, at UTC+1. The offset has to come
    // from the file's date, not from today's.
    makeFile("july.txt", wallSeconds(2023, 7, 15, 12));
    makeFile("january.txt", wallSeconds(2024, 1, 15, 12));
    EXPECT_EQ(FileStamp::text(files, time, "july.txt", german()), "15.07.2023 14:00:00");
    EXPECT_EQ(FileStamp::text(files, time, "january.txt", german()), "15.01.2024 13:00:00");

    // And what is written in either season reads back unchanged.
    EXPECT_TRUE(SetFileStamp(files, time, "july.txt", at(2023, 7, 20, 16, 30)));
    EXPECT_EQ(folder.mtime("july.txt"), wallSeconds(2023, 7, 20, 14, 30));
    EXPECT_EQ(FileStamp::text(files, time, "july.txt", german()), "20.07.2023 16:30:00");
    EXPECT_TRUE(SetFileStamp(files, time, "january.txt", at(2024, 1, 20, 16, 30)));
    EXPECT_EQ(folder.mtime("january.txt"), wallSeconds(2024, 1, 20, 15, 30));
}

TEST_F(FileStampTest, TimesInTheGapAndTheRepeatedHourFollowTheirRules)
{
    ScopedTimeZone zone("Europe/Berlin");
    makeFile("gap.txt", wallSeconds(2020, 1, 1));
    makeFile("repeat.txt", wallSeconds(2020, 1, 1));
    // On this night clocks jump from 02:00 to 03:00, so 02:30 doesn't exist. It is taken with the
    // winter offset, UTC+1, giving 01:30 UTC, which reads back as 03:30.
    EXPECT_TRUE(SetFileStamp(files, time, "gap.txt", at(2026, 3, 29, 2, 30)));
    EXPECT_EQ(folder.mtime("gap.txt"), wallSeconds(2026, 3, 29, 1, 30));
    EXPECT_EQ(FileStamp::text(files, time, "gap.txt", german()), "29.03.2026 03:30:00");
    // Here 02:30 happens twice, at 00:30 UTC in summer time and at 01:30 UTC in winter time. The
    // first one is written, and it still reads back as 02:30.
    EXPECT_TRUE(SetFileStamp(files, time, "repeat.txt", at(2026, 10, 25, 2, 30)));
    EXPECT_EQ(folder.mtime("repeat.txt"), wallSeconds(2026, 10, 25, 0, 30));
    EXPECT_EQ(FileStamp::text(files, time, "repeat.txt", german()), "25.10.2026 02:30:00");
}

}  // namespace
}  // namespace stampwell
