/*
 * Checks the arithmetic behind a new date: the offset in seconds, the absolute mode and the add
 * mode. Results are mostly compared after packing to DOS form, which keeps two-second steps, so
 * tiny floating-point differences and odd seconds vanish.
 */
#include "dates/NewDate.h"

#include "dates/DosDateTime.h"

#include "support/DateValues.h"

#include <gtest/gtest.h>

namespace stampwell {
namespace {

using test::at;

TEST(NewDateTest, TimeOffsetIsA32BitSum)
{
    EXPECT_EQ(NewDate::timeOffsetSeconds(0, 0, 0), 0);
    EXPECT_EQ(NewDate::timeOffsetSeconds(23, 59, 59), 86399);
    EXPECT_EQ(NewDate::timeOffsetSeconds(-1, 0, 30), -3570);           // typed, not yet confined
    // 3,600,000,000 less 4,294,967,296 is -694,967,296.
    EXPECT_EQ(NewDate::timeOffsetSeconds(1000000, 0, 0), -694967296);  // wraps like the 32-bit sum
    EXPECT_EQ(NewDate::timeOffsetSeconds(0, 0, 2147483647), 2147483647);
    // 60 seconds more than the largest value: 2,147,483,707 less 4,294,967,296.
    EXPECT_EQ(NewDate::timeOffsetSeconds(0, 1, 2147483647), -2147483589);
}

TEST(NewDateTest, AbsoluteModeTakesTheCalendarsWholeDays)
{
    // The calendar may carry a time of day; it is dropped.
    const TDate calendar = at(2024, 3, 15) + 0.7;
    EXPECT_EQ(DosDateTime::pack(NewDate::absolute(calendar, 10, 15, 7)), DosDateTime::pack(at(2024, 3, 15, 10, 15, 6)));
    EXPECT_EQ(NewDate::absolute(calendar, 0, 0, 0), at(2024, 3, 15));
    EXPECT_EQ(NewDate::absolute(-1.5, 0, 0, 0), -1.0);  // truncated toward zero
}

TEST(NewDateTest, AddModeMovesTheCurrentValue)
{
    const TDate current = at(2023, 6, 1, 23, 59, 58);
    EXPECT_EQ(DosDateTime::pack(NewDate::added(current, 0, 0, 0, 1)), DosDateTime::pack(current));
    EXPECT_EQ(DosDateTime::pack(NewDate::added(current, 0, 0, 0, 2)), DosDateTime::pack(at(2023, 6, 2)));
    // 30 days lead to 1 July 23:59:58; the time adds 86,399 seconds, giving 2 July 23:59:57, which
    // packs as :56.
    EXPECT_EQ(DosDateTime::pack(NewDate::added(current, 30, 23, 59, 59)),
              DosDateTime::pack(at(2023, 7, 2, 23, 59, 56)));
    // One day later is in 2100, for which the packed value is 0.
    EXPECT_EQ(DosDateTime::pack(NewDate::added(at(2099, 12, 31, 12), 1, 0, 0, 0)), 0u);
    EXPECT_EQ(DosDateTime::pack(NewDate::added(at(1980, 1, 1), 99999, 0, 0, 0)), 0u);
}

TEST(NewDateTest, WholeSecondsArriveExactlyAfterRounding)
{
    // Across many days and offsets, the value packs to the intended second.
    for (int day = 0; day < 3000; day += 7) {
        for (int s = 0; s < 86400; s += 1237) {
            const TDate base = at(1990, 1, 1) + day;
            const TDate v = NewDate::absolute(base, s / 3600, s / 60 % 60, s % 60);
            // An odd second packs as the even one below: 1237 (00:20:37) becomes 1236 (00:20:36).
            const int even = s - s % 2;
            ASSERT_EQ(DosDateTime::pack(v),
                      DosDateTime::pack(base + encodeTime(even / 3600, even / 60 % 60, even % 60)))
                << day << " " << s;
        }
    }
}

}  // namespace
}  // namespace stampwell
