// The run's date pass over real files in a folder of their own, through the
// Linux platform; doubles of the file-date and local-time roles stand in for
// what real files cannot do on demand.
#include "app/DatePass.h"

#include "dates/TDate.h"
#include "platform/LinuxPlatform.h"
#include "run/RunProgress.h"
#include "support/DateValues.h"
#include "support/ScopedTimeZone.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"
#include "support/WallClock.h"
#include "support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace stampwell {
namespace {

using test::at;
using test::german;
using test::ScopedTimeZone;
using test::TempFolder;
using test::wallSeconds;
using test::WorkingFolder;

constexpr std::int64_t H = 3600;

RegionalSettings germanShortYear()
{
    return {.shortDateFormat = "dd/mm/yy", .dateSeparator = '.', .hourLeadingZero = true, .twelveHourClock = false};
}

DatePass::Choice absolute(TDate calendar, int hours, int minutes, int seconds)
{
    return {.add = false, .calendar = calendar, .hours = hours, .minutes = minutes, .seconds = seconds};
}

DatePass::Choice added(int days, int hours, int minutes, int seconds)
{
    return {.add = true, .days = days, .hours = hours, .minutes = minutes, .seconds = seconds};
}

// The files' dates through the real Linux layer; names listed in
// `unreadable` cannot be read, writes are refused while `refuseWrites` is
// set, and every time handed to a file is counted.
class FileDatesDouble : public FileDates {
public:
    explicit FileDatesDouble(FileDates& real) : real_(real) {}

    std::set<std::string> unreadable;
    bool refuseWrites = false;
    // Called as each file is asked for, before anything is read or written.
    std::function<void(const std::string& name)> onFile;
    int asked = 0;    // reads and writes of any kind
    int written = 0;  // times handed on to be written

    int readLastWrite(const std::string& name, FileTime& out) override
    {
        ++asked;
        return unreadable.count(name) ? 5 : real_.readLastWrite(name, out);
    }
    int writeLastWrite(const std::string& name, const FileTime& time) override
    {
        ++asked;
        ++written;
        return refuseWrites ? 5 : real_.writeLastWrite(name, time);
    }
    int writeLastWriteIf(const std::string& name, const FileTime& time,
                         const std::function<bool(const FileIdentity&)>& shouldWrite) override
    {
        ++asked;
        if (onFile)
            onFile(name);
        if (refuseWrites)
            return 5;
        return real_.writeLastWriteIf(name, time, [&](const FileIdentity& file) {
            const bool write = shouldWrite(file);
            written += write ? 1 : 0;
            return write;
        });
    }
    LastWriteMove moveLastWrite(const std::string& name, const LastWriteNext& next) override
    {
        ++asked;
        if (onFile)
            onFile(name);
        if (unreadable.count(name))
            return {.read = 5};
        LastWriteMove moved = real_.moveLastWrite(name, [&](const FileTime& current, const FileIdentity& file) {
            std::optional<FileTime> time = next(current, file);
            written += time ? 1 : 0;
            return refuseWrites ? std::nullopt : time;
        });
        return moved;
    }

private:
    FileDates& real_;
};

// The real local time, reporting each conversion from UTC and telling
// whether every conversion came while the zone was held.
class LocalTimeDouble : public LocalTime {
public:
    explicit LocalTimeDouble(LocalTime& real) : real_(real) {}

    std::function<void()> afterUtcToLocal;
    int holds = 0;
    int converted = 0;
    bool convertedUnheld = false;

    std::int64_t utcToLocal(std::int64_t utcSeconds) override
    {
        note();
        const std::int64_t local = real_.utcToLocal(utcSeconds);
        if (afterUtcToLocal)
            afterUtcToLocal();
        return local;
    }
    std::int64_t localToUtc(std::int64_t localSeconds) override
    {
        note();
        return real_.localToUtc(localSeconds);
    }
    std::int64_t localToUtc(std::int64_t localSeconds, std::int64_t preferredOffset) override
    {
        note();
        return real_.localToUtc(localSeconds, preferredOffset);
    }
    void holdTimeZone() override
    {
        ++holds;
        real_.holdTimeZone();
    }
    void releaseTimeZone() override
    {
        --holds;
        real_.releaseTimeZone();
    }

private:
    void note()
    {
        ++converted;
        convertedUnheld = convertedUnheld || holds == 0;
    }

    LocalTime& real_;
};

// The process is in a fresh folder, so bare names work as in the program.
// Times of day are UTC unless a test pins a zone.
class DatePassTest : public ::testing::Test {
protected:
    ScopedTimeZone utc{"UTC"};
    TempFolder folder;
    WorkingFolder here{folder.path()};
    LinuxPlatform platform;
    FileDatesDouble files{platform};
    LocalTimeDouble time{platform};
    RegionalSettings settings = german();

    void makeFile(const std::string& name, std::int64_t mtime)
    {
        folder.makeFile(name, "data");
        folder.setMtime(name, mtime);
    }

    // A pass over these names as the list's rows, all of them or the ranges given.
    DatePass::Outcome run(const DatePass::Choice& choice, const std::vector<std::string>& names,
                          std::vector<RunRows::Range> ranges = {}, RunProgress* progress = nullptr)
    {
        if (ranges.empty() && !names.empty())
            ranges = {{0, static_cast<int>(names.size()) - 1}};
        const RunRows rows(ranges, [&names](int row) { return std::string_view(names.at(row)); });
        return DatePass(files, time, settings).run(choice, rows, progress);
    }
};

TEST_F(DatePassTest, AbsoluteModeGivesEveryRowOneDateAndShowsNone)
{
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        makeFile(name, wallSeconds(2010, 1, 1));
    const DatePass::Outcome outcome = run(absolute(at(2024, 3, 15), 10, 15, 7), {"a.txt", "b.txt", "c.txt"});
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.shownText, std::nullopt);
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        EXPECT_EQ(folder.mtime(name), wallSeconds(2024, 3, 15, 10, 15, 6)) << name;
}

TEST_F(DatePassTest, AbsoluteModeUsesTheCalendarsWholeDaysOnly)
{
    makeFile("a.txt", wallSeconds(2010, 1, 1));
    EXPECT_EQ(run(absolute(at(2024, 3, 15) + 0.9, 0, 0, 0), {"a.txt"}).error, "");
    EXPECT_EQ(folder.mtime("a.txt"), wallSeconds(2024, 3, 15));
}

TEST_F(DatePassTest, OnlyTheRowsOfTheRangesAreTreated)
{
    const std::vector<std::string> names = {"f0", "f1", "f2", "f3", "f4", "f5"};
    for (const std::string& name : names)
        makeFile(name, wallSeconds(2010, 1, 1));
    EXPECT_EQ(run(absolute(at(2021, 3, 15), 0, 0, 0), names, {{1, 2}, {4, 4}}).error, "");
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(folder.mtime(names[i]),
                  i == 1 || i == 2 || i == 4 ? wallSeconds(2021, 3, 15) : wallSeconds(2010, 1, 1))
            << names[i];
}

TEST_F(DatePassTest, NoRowsTouchNoFile)
{
    const DatePass::Outcome outcome = run(added(1, 0, 0, 0), {});
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.shownText, std::nullopt);
    EXPECT_EQ(files.asked, 0);
}

// A date outside the years the packed form writes leaves every file alone,
// without a look at any of them.
TEST_F(DatePassTest, AnAbsoluteDateOutside1980To2099WritesNothing)
{
    makeFile("a.txt", wallSeconds(2010, 1, 1));
    for (const DatePass::Choice& date : {absolute(at(1979, 12, 31), 23, 59, 58), absolute(at(2100, 1, 1), 0, 0, 0)}) {
        const DatePass::Outcome outcome = run(date, {"a.txt", "a.txt"});
        EXPECT_EQ(outcome.error, "");
        EXPECT_EQ(files.asked, 0);
        EXPECT_EQ(folder.mtime("a.txt"), wallSeconds(2010, 1, 1));
    }
    EXPECT_EQ(run(absolute(at(1980, 1, 1), 0, 0, 0), {"a.txt"}).error, "");
    EXPECT_EQ(folder.mtime("a.txt"), wallSeconds(1980, 1, 1));
    EXPECT_EQ(run(absolute(at(2099, 12, 31), 23, 59, 59), {"a.txt"}).error, "");
    EXPECT_EQ(folder.mtime("a.txt"), wallSeconds(2099, 12, 31, 23, 59, 58));
}

// A file that cannot be written keeps its date and the pass goes on, in
// both modes.
TEST_F(DatePassTest, AFileThatCannotBeWrittenIsPassedOver)
{
    makeFile("a.txt", wallSeconds(2010, 1, 1, 8));
    makeFile("ro.txt", wallSeconds(2010, 1, 1, 8));
    makeFile("z.txt", wallSeconds(2010, 1, 1, 8));
    ASSERT_EQ(::chmod(folder.file("ro.txt").c_str(), 0444), 0);  // refused to root too

    DatePass::Outcome outcome = run(absolute(at(2021, 3, 15), 0, 0, 0), {"a.txt", "ro.txt", "missing.txt", "z.txt"});
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(folder.mtime("a.txt"), wallSeconds(2021, 3, 15));
    EXPECT_EQ(folder.mtime("ro.txt"), wallSeconds(2010, 1, 1, 8));
    EXPECT_EQ(folder.mtime("z.txt"), wallSeconds(2021, 3, 15));

    // "Add": a read-only file is read, and shown, but not written.
    outcome = run(added(1, 0, 0, 0), {"a.txt", "ro.txt"});
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.shownText, "01.01.2010 08:00:00");
    EXPECT_EQ(folder.mtime("a.txt"), wallSeconds(2021, 3, 16));
    EXPECT_EQ(folder.mtime("ro.txt"), wallSeconds(2010, 1, 1, 8));

    files.refuseWrites = true;
    outcome = run(added(1, 0, 0, 0), {"z.txt", "a.txt"});
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.shownText, "16.03.2021");
    EXPECT_EQ(run(absolute(at(2022, 1, 1), 0, 0, 0), {"z.txt", "a.txt"}).error, "");
    EXPECT_EQ(folder.mtime("z.txt"), wallSeconds(2021, 3, 15));
    EXPECT_EQ(folder.mtime("a.txt"), wallSeconds(2021, 3, 16));
}

struct AddCase {
    const char* zone;
    std::int64_t mtime;
    int days, hours, minutes, seconds;
    std::int64_t expected;
};

void PrintTo(const AddCase& c, std::ostream* os)
{
    *os << c.zone << " @" << c.mtime << " +" << c.days << "d" << c.hours << "h" << c.minutes << "m" << c.seconds << "s";
}

class AddMode : public DatePassTest, public ::testing::WithParamInterface<AddCase> {};

// Each file's own date moved on, at the two-second step; a new date after
// 2099 is not written.
TEST_P(AddMode, MovesTheFilesOwnDate)
{
    const AddCase& c = GetParam();
    ScopedTimeZone zone(c.zone);
    makeFile("a.txt", c.mtime);
    const DatePass::Outcome outcome = run(added(c.days, c.hours, c.minutes, c.seconds), {"a.txt"});
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(folder.mtime("a.txt"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, AddMode,
    ::testing::Values(
        // The date already has an even second: an odd one added is dropped.
        AddCase{"UTC", wallSeconds(2023, 6, 1, 23, 59, 58), 0, 0, 0, 1, wallSeconds(2023, 6, 1, 23, 59, 58)},
        AddCase{"UTC", wallSeconds(2023, 6, 1, 23, 59, 58), 0, 0, 0, 2, wallSeconds(2023, 6, 2)},
        AddCase{"UTC", wallSeconds(2023, 6, 2), 30, 1, 2, 4, wallSeconds(2023, 7, 2, 1, 2, 4)},
        // An odd second of the file's own is gone in its start.
        AddCase{"UTC", wallSeconds(2023, 6, 1, 10, 0, 1), 0, 0, 0, 2, wallSeconds(2023, 6, 1, 10, 0, 2)},
        AddCase{"UTC", wallSeconds(2099, 12, 31, 12), 1, 0, 0, 0, wallSeconds(2099, 12, 31, 12)},
        AddCase{"UTC", wallSeconds(2099, 12, 31, 12), 99999, 0, 0, 0, wallSeconds(2099, 12, 31, 12)}));

// The pass ends at a file whose date cannot be read: the files before it
// have their new dates, it and the files after it keep theirs, and the date
// box shows the last date read.
struct UnreadableCase {
    const char* name;
    const char* label;  // why its date cannot be read
};

void PrintTo(const UnreadableCase& c, std::ostream* os)
{
    *os << c.name;
}

class AddModeUnreadable : public DatePassTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(AddModeUnreadable, EndsThePassAtTheFile)
{
    makeFile("a.txt", wallSeconds(2010, 1, 1));
    makeFile("old.txt", wallSeconds(1979, 12, 31, 23, 59, 59));
    makeFile("future.txt", wallSeconds(2108, 1, 1));
    makeFile("held.txt", wallSeconds(2010, 1, 1));
    makeFile("z.txt", wallSeconds(2010, 1, 1));
    files.unreadable.insert("held.txt");
    const DatePass::Outcome outcome = run(added(1, 0, 0, 0), {"a.txt", GetParam().name, "z.txt"});
    EXPECT_EQ(outcome.error, "Invalid argument to date encode");
    EXPECT_EQ(outcome.shownText, "01.01.2010");
    EXPECT_EQ(folder.mtime("a.txt"), wallSeconds(2010, 1, 2));
    EXPECT_EQ(folder.mtime("z.txt"), wallSeconds(2010, 1, 1));
    EXPECT_EQ(folder.mtime("old.txt"), wallSeconds(1979, 12, 31, 23, 59, 59));
    EXPECT_EQ(folder.mtime("future.txt"), wallSeconds(2108, 1, 1));
    EXPECT_EQ(folder.mtime("held.txt"), wallSeconds(2010, 1, 1));
}

INSTANTIATE_TEST_SUITE_P(Files, AddModeUnreadable,
                         ::testing::Values(UnreadableCase{"missing.txt", "removed_since_the_list_was_read"},
                                           UnreadableCase{"old.txt", "dated_before_1980"},
                                           UnreadableCase{"future.txt", "dated_after_2107"},
                                           UnreadableCase{"held.txt", "refused_by_the_platform"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(DatePassTest, TheDateBoxShowsTheLastFileReadInItsOwnForm)
{
    settings = germanShortYear();
    makeFile("a.txt", wallSeconds(2005, 7, 15, 10, 0, 0));
    makeFile("old.txt", wallSeconds(1985, 7, 15, 10, 0, 0));
    const DatePass::Outcome outcome = run(added(0, 0, 0, 2), {"a.txt", "old.txt"});
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.shownText, "15.07.85 10:00:00");
    // The addition starts from the date itself: the century of a two-digit
    // year is kept.
    EXPECT_EQ(folder.mtime("old.txt"), wallSeconds(1985, 7, 15, 10, 0, 2));
    EXPECT_EQ(folder.mtime("a.txt"), wallSeconds(2005, 7, 15, 10, 0, 2));
}

// x.txt is a hard link to a.txt and y.txt a link to c.txt: each file gets
// its date once. Moved twice, a file would be four seconds on.
TEST_F(DatePassTest, EachFileOnceWhateverRowsReachIt)
{
    for (const char* name : {"a.txt", "c.txt", "lone.txt"})
        makeFile(name, wallSeconds(2010, 1, 1));
    ASSERT_EQ(::link(folder.file("a.txt").c_str(), folder.file("x.txt").c_str()), 0);
    ASSERT_EQ(::symlink("c.txt", folder.file("y.txt").c_str()), 0);
    const std::vector<std::string> names = {"a.txt", "c.txt", "lone.txt", "x.txt", "y.txt"};

    EXPECT_EQ(run(added(0, 0, 0, 2), names).error, "");
    for (const char* name : {"a.txt", "c.txt", "lone.txt"})
        EXPECT_EQ(folder.mtime(name), wallSeconds(2010, 1, 1, 0, 0, 2)) << name;
    EXPECT_EQ(files.written, 3);

    files.written = 0;
    EXPECT_EQ(run(absolute(at(2021, 3, 15), 0, 0, 2), names).error, "");
    for (const char* name : {"a.txt", "c.txt", "lone.txt"})
        EXPECT_EQ(folder.mtime(name), wallSeconds(2021, 3, 15, 0, 0, 2)) << name;
    EXPECT_EQ(files.written, 3);
}

// The last row is a second name of a file the pass has moved already: the
// box shows that file's date as it now is, not the date of the row before.
TEST_F(DatePassTest, ASecondNameLastShowsItsOwnFilesDate)
{
    makeFile("a.txt", wallSeconds(2010, 1, 1, 8));
    makeFile("b.txt", wallSeconds(2015, 6, 1, 9));
    ASSERT_EQ(::link(folder.file("a.txt").c_str(), folder.file("z.txt").c_str()), 0);
    const DatePass::Outcome outcome = run(added(0, 0, 0, 2), {"a.txt", "b.txt", "z.txt"});
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(folder.mtime("a.txt"), wallSeconds(2010, 1, 1, 8, 0, 2));
    EXPECT_EQ(outcome.shownText, "01.01.2010 08:00:02");
}

// The pass tells its progress as it goes: the files before the one it is
// at, of the rows it treats; at its end no pass works.
class DatePassProgressTest : public DatePassTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DatePassProgressTest, CountsTheRowsItTreats)
{
    const bool add = GetParam();
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        makeFile(name, wallSeconds(2010, 1, 1));
    RunProgress progress;
    std::vector<std::size_t> done;
    files.onFile = [&](const std::string&) {
        const RunProgress::Snapshot s = progress.snapshot();
        EXPECT_EQ(s.step, RunProgress::Step::Dates);
        EXPECT_EQ(s.total, 3u);
        done.push_back(s.done);
    };
    const DatePass::Choice choice = add ? added(0, 0, 0, 2) : absolute(at(2021, 3, 15), 0, 0, 0);
    EXPECT_EQ(run(choice, {"a.txt", "b.txt", "c.txt", "d.txt"}, {{0, 0}, {2, 3}}, &progress).error, "");
    EXPECT_EQ(done, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(progress.snapshot().step, RunProgress::Step::None);
}

INSTANTIATE_TEST_SUITE_P(Modes, DatePassProgressTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Add" : "Absolute"; });

// The zone changes while the pass is inside a file's step, between reading
// its local time and writing the new one: the pass keeps the zone it started
// in, so every file moves by just the two seconds asked for.
TEST_F(DatePassTest, ThePassKeepsTheZoneItStartedIn)
{
    ScopedTimeZone berlin("Europe/Berlin");
    for (const char* name : {"a.txt", "b.txt"})
        makeFile(name, wallSeconds(2001, 3, 5, 14));
    std::optional<test::ScopedVariable> tokyo;
    time.afterUtcToLocal = [&tokyo] {
        if (!tokyo)
            tokyo.emplace("TZ", "Asia/Tokyo");
    };
    EXPECT_EQ(run(added(0, 0, 0, 2), {"a.txt", "b.txt"}).error, "");
    EXPECT_EQ(folder.mtime("a.txt"), wallSeconds(2001, 3, 5, 14, 0, 2));
    EXPECT_EQ(folder.mtime("b.txt"), wallSeconds(2001, 3, 5, 14, 0, 2));
    EXPECT_FALSE(time.convertedUnheld);
    EXPECT_EQ(time.holds, 0);

    EXPECT_EQ(run(absolute(at(2021, 3, 15), 0, 0, 0), {"a.txt"}).error, "");
    EXPECT_GT(time.converted, 0);
    EXPECT_FALSE(time.convertedUnheld);
    EXPECT_EQ(time.holds, 0);
}

TEST_F(DatePassTest, AddingADayAcrossTheSpringChangeKeepsTheWallClockTime)
{
    ScopedTimeZone zone("Europe/Berlin");
    makeFile("a.txt", wallSeconds(2026, 3, 28, 11));  // 12:00 CET
    const DatePass::Outcome outcome = run(added(1, 0, 0, 0), {"a.txt"});
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.shownText, "28.03.2026 12:00:00");
    EXPECT_EQ(folder.mtime("a.txt"), wallSeconds(2026, 3, 29, 10));  // 12:00 CEST, 23 h later
}

// "Add" in the repeated autumn hour stays in the file's own occurrence; a
// file that comes into the repeated hour from outside it takes the
// occurrence with its own offset too, which for a summer file is the first.
INSTANTIATE_TEST_SUITE_P(RepeatedHour, AddMode,
                         ::testing::Values(
                             // The second 02:30 of 2024-10-27 in Berlin (CET) and the second 01:30
                             // of 2024-11-03 in New York (EST), two seconds on.
                             AddCase{"Europe/Berlin", 1729992600, 0, 0, 0, 2, 1729992602},
                             AddCase{"America/New_York", 1730615400, 0, 0, 0, 2, 1730615402},
                             // The first occurrences stay first.
                             AddCase{"Europe/Berlin", 1729992600 - H, 0, 0, 0, 2, 1729992602 - H},
                             AddCase{"America/New_York", 1730615400 - H, 0, 0, 0, 2, 1730615402 - H},
                             // From summer time into the repeated hour: the summer occurrence.
                             AddCase{"Europe/Berlin", 1729992600 - 2 * H, 0, 1, 0, 0, 1729992600 - H},
                             // From the winter side a day or more away: clock time kept, and the
                             // winter occurrence of the repeated hour.
                             AddCase{"Europe/Berlin", 1729992600 - 300 * 86400, 300, 0, 0, 0, 1729992600},
                             // A day across the change keeps the clock time (25 h later).
                             AddCase{"Europe/Berlin", wallSeconds(2024, 10, 26, 10), 1, 0, 0, 0,
                                     wallSeconds(2024, 10, 27, 11)},
                             // Out of the repeated hour into the next: one instant only.
                             AddCase{"Europe/Berlin", 1729992600, 0, 1, 0, 0, 1729992600 + H}));

}  // namespace
}  // namespace stampwell
