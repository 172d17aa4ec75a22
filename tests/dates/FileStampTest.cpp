#include "dates/FileStamp.h"

#include "dates/DateParse.h"
#include "dates/DateText.h"
#include "dates/DosDateTime.h"
#include "dates/NewDate.h"

#include "support/WorkingFolder.h"
#include "support/ScopedTimeZone.h"
#include "SystemTimesPlatform.h"
#include "support/WallClock.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>

namespace stampwell {
namespace {

using test::WorkingFolder;
using test::ScopedTimeZone;
using test::SystemTimesPlatform;
using test::TempFolder;
using test::wallSeconds;

TDate at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return encodeDate(y, mo, d) + encodeTime(h, mi, s, 0);
}

RegionalSettings german()
{
    return {.shortDateFormat = "dd/MM/yyyy", .dateSeparator = '.', .hourLeadingZero = true, .twelveHourClock = false};
}

RegionalSettings germanShortYear()
{
    return {.shortDateFormat = "dd/mm/yy", .dateSeparator = '.', .hourLeadingZero = true, .twelveHourClock = false};
}

class RefusingWrites : public SystemTimesPlatform {
public:
    int writes = 0;
    int writeLastWrite(const std::string&, const FileTime&) override
    {
        ++writes;
        return 5;
    }
};

class FailingReads : public SystemTimesPlatform {
public:
    int readLastWrite(const std::string&, FileTime&) override { return 32; }
};

class ThrowingPlatform : public SystemTimesPlatform {
public:
    std::int64_t localToUtc(std::int64_t) override { throw std::runtime_error("broken"); }
};

// The process is in a fresh folder, so bare names work as in the program.
// Times of day are UTC unless a test pins a zone.
class FileStampTest : public ::testing::Test {
protected:
    TempFolder folder;
    WorkingFolder here{folder.path()};
    SystemTimesPlatform platform;

    void makeFile(const std::string& name, std::int64_t mtime, long nanoseconds = 0)
    {
        folder.makeFile(name, "data");
        folder.setMtime(name, mtime, nanoseconds);
    }

    // What the "Add" mode of the window does with one file: it starts from
    // the file's own date and keeps its UTC offset for a repeated hour.
    bool addToFile(const std::string& name, int days, int h, int m, int sec)
    {
        return FileStamp::add(platform, name, [&](const FileStamp::AddStart& start) {
            return std::optional<TDate>(NewDate::added(start.value, days, h, m, sec));
        });
    }

    struct timespec accessTime(const std::string& name)
    {
        struct stat st {};
        EXPECT_EQ(::stat(folder.file(name).c_str(), &st), 0);
        return st.st_atim;
    }
};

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
    makeFile("a.txt", wallSeconds(2004, 3, 5, 14, 7, 9));
    makeFile("b.txt", wallSeconds(2004, 3, 5, 10, 15, 7), 900000000);
    makeFile("c.txt", wallSeconds(2004, 3, 5, 10, 15, 6));
    makeFile("midnight.txt", wallSeconds(2004, 3, 5));
    makeFile("late.txt", wallSeconds(2107, 12, 31, 23, 59, 59));
    EXPECT_EQ(FileStamp::text(platform, "a.txt", german()), "05.03.2004 14:07:08");
    EXPECT_EQ(FileStamp::text(platform, "b.txt", german()), "05.03.2004 10:15:06");
    EXPECT_EQ(FileStamp::text(platform, "c.txt", german()), "05.03.2004 10:15:06");
    EXPECT_EQ(FileStamp::text(platform, "midnight.txt", german()), "05.03.2004");
    EXPECT_EQ(FileStamp::text(platform, "late.txt", RegionalSettings{}), "12/31/07 11:59:58 pm");
}

TEST_F(FileStampTest, AnUnreadableDateRaisesTheDateError)
{
    makeFile("old.txt", wallSeconds(1979, 12, 31, 23, 59, 59));
    makeFile("future.txt", wallSeconds(2108, 1, 1));
    makeFile("fine.txt", wallSeconds(2004, 3, 5));
    EXPECT_EQ(FileStamp::readPacked(platform, "old.txt"), DosDateTime::FailureValue);
    expectDateError([&] { FileStamp::text(platform, "old.txt", german()); });
    expectDateError([&] { FileStamp::text(platform, "future.txt", german()); });
    expectDateError([&] { FileStamp::text(platform, "missing.txt", german()); });
    expectDateError([&] { FileStamp::addStart(platform, "missing.txt", german()); });
    for (const char* name : {"missing.txt", "old.txt", "future.txt"})
        expectDateError([&] {
            FileStamp::add(platform, name, [](const FileStamp::AddStart&) {
                ADD_FAILURE() << "asked for a new date of a file whose date cannot be read";
                return std::optional<TDate>();
            });
        });
    FailingReads failing;
    expectDateError([&] { FileStamp::text(failing, "fine.txt", german()); });
}

TEST_F(FileStampTest, AbsoluteModeWritesTheLocalTimeAndKeepsTheAccessTime)
{
    makeFile("a.txt", wallSeconds(2010, 1, 1));
    const struct timespec atime{1000000000, 123456789};
    const struct timespec times[2] = {atime, {0, UTIME_OMIT}};
    ASSERT_EQ(::utimensat(AT_FDCWD, folder.file("a.txt").c_str(), times, 0), 0);

    EXPECT_TRUE(SetFileStamp(platform, "a.txt", NewDate::absolute(at(2024, 3, 15), 10, 15, 7)));
    EXPECT_EQ(folder.mtime("a.txt"), wallSeconds(2024, 3, 15, 10, 15, 6));
    EXPECT_EQ(FileStamp::text(platform, "a.txt", german()), "15.03.2024 10:15:06");
    EXPECT_EQ(accessTime("a.txt").tv_sec, atime.tv_sec);
    EXPECT_EQ(accessTime("a.txt").tv_nsec, atime.tv_nsec);

    EXPECT_TRUE(SetFileStamp(platform, "a.txt", NewDate::absolute(at(2024, 3, 15) + 0.9, 0, 0, 0)));
    EXPECT_EQ(FileStamp::text(platform, "a.txt", german()), "15.03.2024");
}

TEST_F(FileStampTest, OnlyTheYears1980To2099AreWritten)
{
    makeFile("a.txt", wallSeconds(2010, 1, 1));
    EXPECT_FALSE(SetFileStamp(platform, "a.txt", at(1979, 12, 31, 23, 59, 58)));
    EXPECT_FALSE(SetFileStamp(platform, "a.txt", at(2100, 1, 1)));
    EXPECT_EQ(folder.mtime("a.txt"), wallSeconds(2010, 1, 1));
    EXPECT_TRUE(SetFileStamp(platform, "a.txt", at(1980, 1, 1)));
    EXPECT_EQ(folder.mtime("a.txt"), wallSeconds(1980, 1, 1));
    EXPECT_TRUE(SetFileStamp(platform, "a.txt", at(2099, 12, 31, 23, 59, 59)));
    EXPECT_EQ(folder.mtime("a.txt"), wallSeconds(2099, 12, 31, 23, 59, 58));
}

TEST_F(FileStampTest, AFileThatCannotBeWrittenKeepsItsDate)
{
    makeFile("ro.txt", wallSeconds(2010, 1, 1));
    ASSERT_EQ(::chmod(folder.file("ro.txt").c_str(), 0444), 0);
    EXPECT_FALSE(SetFileStamp(platform, "ro.txt", at(2024, 3, 15)));  // also as root
    EXPECT_EQ(folder.mtime("ro.txt"), wallSeconds(2010, 1, 1));
    EXPECT_FALSE(SetFileStamp(platform, "missing.txt", at(2024, 3, 15)));

    makeFile("a.txt", wallSeconds(2010, 1, 1));
    RefusingWrites refusing;
    EXPECT_FALSE(SetFileStamp(refusing, "a.txt", at(2024, 3, 15)));
    EXPECT_EQ(refusing.writes, 1);
    ThrowingPlatform throwing;
    EXPECT_FALSE(SetFileStamp(throwing, "a.txt", at(2024, 3, 15)));
    EXPECT_EQ(folder.mtime("a.txt"), wallSeconds(2010, 1, 1));
}

TEST_F(FileStampTest, AddModeMovesTheFilesOwnDate)
{
    makeFile("a.txt", wallSeconds(2023, 6, 1, 23, 59, 58));
    EXPECT_TRUE(addToFile("a.txt", 0, 0, 0, 1));
    EXPECT_EQ(folder.mtime("a.txt"), wallSeconds(2023, 6, 1, 23, 59, 58));
    EXPECT_TRUE(addToFile("a.txt", 0, 0, 0, 2));
    EXPECT_EQ(folder.mtime("a.txt"), wallSeconds(2023, 6, 2));
    EXPECT_TRUE(addToFile("a.txt", 30, 1, 2, 4));
    EXPECT_EQ(folder.mtime("a.txt"), wallSeconds(2023, 7, 2, 1, 2, 4));

    makeFile("end.txt", wallSeconds(2099, 12, 31, 12));
    EXPECT_FALSE(addToFile("end.txt", 1, 0, 0, 0));
    EXPECT_FALSE(addToFile("end.txt", 99999, 0, 0, 0));
    EXPECT_EQ(folder.mtime("end.txt"), wallSeconds(2099, 12, 31, 12));
}

// The start handed on is the one addStart gives (its text and the year for
// reading it back left to the caller), and a file the caller passes over
// keeps its date.
TEST_F(FileStampTest, AddHandsOnTheStartAndWritesOnlyWhatItIsGiven)
{
    makeFile("a.txt", wallSeconds(1985, 7, 15, 10, 0, 1));
    const FileStamp::AddStart expected = FileStamp::addStart(platform, "a.txt", germanShortYear());
    int asked = 0;
    EXPECT_FALSE(FileStamp::add(platform, "a.txt", [&](const FileStamp::AddStart& start) {
        ++asked;
        EXPECT_EQ(DateText::format(start.value, germanShortYear()), expected.text);
        EXPECT_EQ(start.value, expected.value);
        EXPECT_EQ(start.utcOffset, expected.utcOffset);
        EXPECT_TRUE(start.identity.known);
        return std::optional<TDate>();
    }));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(folder.mtime("a.txt"), wallSeconds(1985, 7, 15, 10, 0, 1));
}

TEST_F(FileStampTest, AddModeKeepsTheCenturyOfTwoDigitYears)
{
    makeFile("old.txt", wallSeconds(1985, 7, 15, 10, 0, 0));
    makeFile("new.txt", wallSeconds(2005, 7, 15, 10, 0, 0));
    const FileStamp::AddStart start = FileStamp::addStart(platform, "old.txt", germanShortYear());
    EXPECT_EQ(start.text, "15.07.85 10:00:00");
    EXPECT_EQ(start.value, at(1985, 7, 15, 10));
    EXPECT_EQ(start.year, 1985);
    EXPECT_EQ(DateParse::parse(start.text, germanShortYear(), start.year), start.value);

    EXPECT_TRUE(addToFile("old.txt", 0, 0, 0, 2));
    EXPECT_EQ(folder.mtime("old.txt"), wallSeconds(1985, 7, 15, 10, 0, 2));
    EXPECT_TRUE(addToFile("new.txt", 0, 0, 0, 2));
    EXPECT_EQ(folder.mtime("new.txt"), wallSeconds(2005, 7, 15, 10, 0, 2));
}

TEST_F(FileStampTest, AddModeOnAReadOnlyFileReadsButDoesNotWrite)
{
    makeFile("ro.txt", wallSeconds(2010, 1, 1, 8));
    ASSERT_EQ(::chmod(folder.file("ro.txt").c_str(), 0444), 0);
    EXPECT_EQ(FileStamp::addStart(platform, "ro.txt", german()).text, "01.01.2010 08:00:00");
    EXPECT_FALSE(addToFile("ro.txt", 1, 0, 0, 0));
    EXPECT_EQ(folder.mtime("ro.txt"), wallSeconds(2010, 1, 1, 8));
}

// A summer file shows its summer wall-clock time and a winter file its winter
// time, whatever the season of the run.
TEST_F(FileStampTest, ShowsTheWallClockTimeOfTheFilesOwnSeason)
{
    ScopedTimeZone zone("Europe/Berlin");
    makeFile("july.txt", wallSeconds(2023, 7, 15, 12));
    makeFile("january.txt", wallSeconds(2024, 1, 15, 12));
    EXPECT_EQ(FileStamp::text(platform, "july.txt", german()), "15.07.2023 14:00:00");
    EXPECT_EQ(FileStamp::text(platform, "january.txt", german()), "15.01.2024 13:00:00");

    // And what is written in either season reads back unchanged.
    EXPECT_TRUE(SetFileStamp(platform, "july.txt", at(2023, 7, 20, 16, 30)));
    EXPECT_EQ(folder.mtime("july.txt"), wallSeconds(2023, 7, 20, 14, 30));
    EXPECT_EQ(FileStamp::text(platform, "july.txt", german()), "20.07.2023 16:30:00");
    EXPECT_TRUE(SetFileStamp(platform, "january.txt", at(2024, 1, 20, 16, 30)));
    EXPECT_EQ(folder.mtime("january.txt"), wallSeconds(2024, 1, 20, 15, 30));
}

TEST_F(FileStampTest, AddingADayAcrossTheSpringChangeKeepsTheWallClockTime)
{
    ScopedTimeZone zone("Europe/Berlin");
    makeFile("a.txt", wallSeconds(2026, 3, 28, 11));  // 12:00 CET
    EXPECT_TRUE(addToFile("a.txt", 1, 0, 0, 0));
    EXPECT_EQ(folder.mtime("a.txt"), wallSeconds(2026, 3, 29, 10));  // 12:00 CEST, 23 h later
    EXPECT_EQ(FileStamp::text(platform, "a.txt", german()), "29.03.2026 12:00:00");
}

TEST_F(FileStampTest, TimesInTheGapAndTheRepeatedHourFollowTheirRules)
{
    ScopedTimeZone zone("Europe/Berlin");
    makeFile("gap.txt", wallSeconds(2020, 1, 1));
    makeFile("repeat.txt", wallSeconds(2020, 1, 1));
    EXPECT_TRUE(SetFileStamp(platform, "gap.txt", at(2026, 3, 29, 2, 30)));
    EXPECT_EQ(folder.mtime("gap.txt"), wallSeconds(2026, 3, 29, 1, 30));
    EXPECT_EQ(FileStamp::text(platform, "gap.txt", german()), "29.03.2026 03:30:00");
    EXPECT_TRUE(SetFileStamp(platform, "repeat.txt", at(2026, 10, 25, 2, 30)));
    EXPECT_EQ(folder.mtime("repeat.txt"), wallSeconds(2026, 10, 25, 0, 30));
    EXPECT_EQ(FileStamp::text(platform, "repeat.txt", german()), "25.10.2026 02:30:00");
}

// "Add" in the repeated autumn hour stays in the file's own occurrence; a
// file that comes into the repeated hour from outside it takes the
// occurrence with its own offset too, which for a summer file is the first.
struct RepeatedHourCase {
    const char* zone;
    std::int64_t mtime;
    int days, hours, minutes, seconds;
    std::int64_t expected;
    std::int64_t offset;  // the file's own, at the start
};

void PrintTo(const RepeatedHourCase& c, std::ostream* os)
{
    *os << c.zone << " @" << c.mtime << " +" << c.days << "d" << c.hours << "h" << c.minutes << "m" << c.seconds
        << "s";
}

class RepeatedHour : public FileStampTest, public ::testing::WithParamInterface<RepeatedHourCase> {};

TEST_P(RepeatedHour, AddKeepsTheOccurrenceOfTheStart)
{
    const RepeatedHourCase& c = GetParam();
    ScopedTimeZone zone(c.zone);
    makeFile("a.txt", c.mtime);
    EXPECT_EQ(FileStamp::addStart(platform, "a.txt", german()).utcOffset, c.offset);
    EXPECT_TRUE(addToFile("a.txt", c.days, c.hours, c.minutes, c.seconds));
    EXPECT_EQ(folder.mtime("a.txt"), c.expected);
}

constexpr std::int64_t H = 3600;

INSTANTIATE_TEST_SUITE_P(
    Zones, RepeatedHour,
    ::testing::Values(
        // The second 02:30 of 2024-10-27 in Berlin (CET) and the second 01:30
        // of 2024-11-03 in New York (EST), two seconds on.
        RepeatedHourCase{"Europe/Berlin", 1729992600, 0, 0, 0, 2, 1729992602, H},
        RepeatedHourCase{"America/New_York", 1730615400, 0, 0, 0, 2, 1730615402, -5 * H},
        // The first occurrences stay first.
        RepeatedHourCase{"Europe/Berlin", 1729992600 - H, 0, 0, 0, 2, 1729992602 - H, 2 * H},
        RepeatedHourCase{"America/New_York", 1730615400 - H, 0, 0, 0, 2, 1730615402 - H, -4 * H},
        // From summer time into the repeated hour: the summer occurrence.
        RepeatedHourCase{"Europe/Berlin", 1729992600 - 2 * H, 0, 1, 0, 0, 1729992600 - H, 2 * H},
        // From the winter side a day or more away: clock time kept, and the
        // winter occurrence of the repeated hour.
        RepeatedHourCase{"Europe/Berlin", 1729992600 - 300 * 86400, 300, 0, 0, 0, 1729992600, H},
        // A day across the change keeps the clock time (25 h later).
        RepeatedHourCase{"Europe/Berlin", wallSeconds(2024, 10, 26, 10), 1, 0, 0, 0,
                         wallSeconds(2024, 10, 27, 11), 2 * H},
        // Out of the repeated hour into the next: one instant only.
        RepeatedHourCase{"Europe/Berlin", 1729992600, 0, 1, 0, 0, 1729992600 + H, H}));

}  // namespace
}  // namespace stampwell
