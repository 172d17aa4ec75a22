/*
 * Checks the conversions between calendar dates, day numbers and fractional day values. A fixed
 * table pins the numbering to known days, and a walk through four centuries then checks that the
 * days between follow one another without a gap. Further tests cover leap years, the rounding of a
 * day value to milliseconds, and the errors for impossible dates and times. The tests share no
 * changing state, so they run in any order.
 */
#include "dates/TDate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace stampwell {
namespace {

struct DayCase {
    CivilDate date;
    std::int64_t number;
};

// Day numbers from an independent calendar.
const DayCase dayCases[] = {
    {{1, 1, 1}, -693593},    {{1899, 12, 30}, 0},       {{1899, 12, 31}, 1},    {{1900, 1, 1}, 2},
    {{1900, 3, 1}, 61},      {{1970, 1, 1}, 25569},     {{1980, 1, 1}, 29221},  {{2000, 2, 29}, 36585},
    {{2000, 3, 1}, 36586},   {{2099, 12, 31}, 73050},   {{2100, 2, 28}, 73109}, {{2100, 3, 1}, 73110},
    {{2107, 12, 31}, 75971}, {{9999, 12, 31}, 2958465},
};

TEST(TDateTest, DayNumbersMatchTheCalendarBothWays)
{
    for (const DayCase& c : dayCases) {
        SCOPED_TRACE(std::to_string(c.date.year) + "-" + std::to_string(c.date.month) + "-"
                     + std::to_string(c.date.day));
        // Each direction is held against the table, so an error made alike in both can't cancel
        // out. 1900-03-01 is 2 + 31 + 28 = 61, which leaves no room for a 29 February 1900.
        EXPECT_EQ(dayNumber(c.date), c.number);
        const CivilDate back = civilDate(c.number);
        EXPECT_EQ(back.year, c.date.year);
        EXPECT_EQ(back.month, c.date.month);
        EXPECT_EQ(back.day, c.date.day);
    }
}

TEST(TDateTest, EveryDayOfFourCenturiesFollowsThePreviousOne)
{
    CivilDate prev = civilDate(dayNumber({1900, 1, 1}));
    // 400 years are a full Gregorian cycle: 1900, 2100 and 2200 have no leap day, 2000 has one.
    for (std::int64_t n = dayNumber({1900, 1, 2}); n <= dayNumber({2300, 1, 1}); ++n) {
        const CivilDate d = civilDate(n);
        ASSERT_TRUE(isValidDate(d.year, d.month, d.day)) << n;
        const bool nextDay = d.year == prev.year && d.month == prev.month && d.day == prev.day + 1;
        const bool nextMonth = d.year == prev.year && d.month == prev.month + 1 && d.day == 1
            && prev.day == daysInMonth(prev.year, prev.month);
        const bool nextYear =
            d.year == prev.year + 1 && d.month == 1 && d.day == 1 && prev.month == 12 && prev.day == 31;
        // Stops at the first break, because prev would make the following days fail as well.
        ASSERT_TRUE(nextDay || nextMonth || nextYear) << n;
        ASSERT_EQ(dayNumber(d), n);
        prev = d;
    }
}

TEST(TDateTest, LeapYearsFollowTheGregorianRule)
{
    EXPECT_TRUE(isLeapYear(2000));
    EXPECT_TRUE(isLeapYear(2024));
    EXPECT_FALSE(isLeapYear(2100));
    EXPECT_FALSE(isLeapYear(1900));
    EXPECT_FALSE(isLeapYear(2023));
    EXPECT_EQ(daysInMonth(2000, 2), 29);
    EXPECT_EQ(daysInMonth(2100, 2), 28);
    EXPECT_EQ(daysInMonth(2023, 4), 30);
    EXPECT_EQ(daysInMonth(2023, 13), 0);
}

TEST(TDateTest, SplitRoundsToTheNearestMillisecondWithTiesToEven)
{
    // 2^-11 days is exactly 42187.5 ms, 3 * 2^-11 exactly 126562.5 ms.
    SplitDate s;
    ASSERT_TRUE(splitDate(std::ldexp(1.0, -11), s));
    // The even neighbour lies above the first tie and below the second, so rounding halves always
    // up or always down fails one of them.
    EXPECT_EQ(s.days, 0);
    EXPECT_EQ(s.milliseconds, 42188);
    ASSERT_TRUE(splitDate(3 * std::ldexp(1.0, -11), s));
    EXPECT_EQ(s.milliseconds, 126562);

    // Just under midnight rounds into the next day.
    ASSERT_TRUE(splitDate(36526.0 + (86400000.0 - 0.4) / 86400000.0, s));
    // 86399999.6 ms rounds to 86400000, a whole day, which must carry into the day number.
    EXPECT_EQ(s.days, 36527);
    EXPECT_EQ(s.milliseconds, 0);

    // Before day 0 the time of day still counts forward from midnight.
    ASSERT_TRUE(splitDate(-0.25, s));
    EXPECT_EQ(s.days, -1);
    // -0.25 is day -1 plus 0.75 of a day: 0.75 * 86400000 = 64800000.
    EXPECT_EQ(s.milliseconds, 64800000);

    EXPECT_FALSE(splitDate(std::nan(""), s));
    EXPECT_FALSE(splitDate(INFINITY, s));
    EXPECT_FALSE(splitDate(1e300, s));
}

TEST(TDateTest, EncodeGivesDaysAndDayFractions)
{
    EXPECT_EQ(encodeDate(2000, 2, 29), 36585.0);
    EXPECT_EQ(encodeTime(12, 0, 0), 0.5);
    // Compared exactly: the result must be the same double as one division of the whole
    // milliseconds.
    EXPECT_EQ(encodeTime(23, 59, 59, 999), 86399999.0 / 86400000.0);
    const TimeOfDay t = timeOfDay(50828000);  // 14:07:08
    EXPECT_EQ(t.hour, 14);
    EXPECT_EQ(t.minute, 7);
    EXPECT_EQ(t.second, 8);
    EXPECT_EQ(t.millisecond, 0);
}

TEST(TDateTest, InvalidDatesAndTimesRaiseTheirTexts)
{
    const CivilDate badDates[] = {{2001, 2, 29}, {2100, 2, 29}, {1900, 2, 29}, {0, 1, 1},    {10000, 1, 1},
                                  {2000, 0, 1},  {2000, 13, 1}, {2000, 1, 0},  {2000, 4, 31}};
    for (const CivilDate& d : badDates) {
        try {
            encodeDate(d.year, d.month, d.day);
            // Reached only when nothing was thrown; the loop goes on, so every accepted bad date
            // is reported.
            ADD_FAILURE() << "no error for " << d.year << "-" << d.month << "-" << d.day;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Invalid argument to date encode");
        }
    }
    // One field is out of range in each entry. 24:00:00 is refused, not taken as the next
    // midnight.
    const TimeOfDay badTimes[] = {{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}, {-1, 0, 0, 0}};
    for (const TimeOfDay& t : badTimes) {
        try {
            encodeTime(t.hour, t.minute, t.second, t.millisecond);
            ADD_FAILURE() << "no error for " << t.hour << ":" << t.minute << ":" << t.second;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Invalid argument to time encode");
        }
    }
}

}  // namespace
}  // namespace stampwell
