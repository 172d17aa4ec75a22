/*
 * Checks the conversions between TDate, the 32-bit DOS date and time, and local seconds. The
 * packed form is the reference: pack and decode are tested against fixed bit patterns first, then
 * the direct routes valueOfLocalSeconds and localSecondsOf are compared with the longer way
 * through the packed value over more than a million inputs each. Two ranges matter throughout: the
 * form holds 1980 to 2107, but pack writes only 1980 to 2099.
 */
#include "dates/DosDateTime.h"

#include "support/DateValues.h"
#include "support/WallClock.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace stampwell {
namespace {

using test::at;
using test::wallSeconds;

// A packed value of 0 means nothing could be written. It can't be mistaken for a date, because a
// real one has a month and a day of at least 1.
struct PackCase {
    const char* name;
    TDate value;
    std::uint32_t packed;
};

TEST(DosDateTimeTest, PackMatchesTheFieldLayout)
{
    // Date in the high half, time in the low half. For 2004-03-05 14:07:09 the date is 24 << 9 | 3
    // << 5 | 5 = 0x3065, and the time is 14 << 11 | 7 << 5 | 9 / 2 = 0x70E4. With 999.6 ms added
    // the time first rounds to 14:07:10, so the last field becomes 5 and the low half 0x70E5.
    const PackCase cases[] = {
        {"first writable moment", at(1980, 1, 1), 0x00210000u},
        {"last writable moment", at(2099, 12, 31, 23, 59, 58), 0xEF9FBF7Du},
        {"odd second drops to the even one", at(2099, 12, 31, 23, 59, 59), 0xEF9FBF7Du},
        {"leap day 2000", at(2000, 2, 29, 12, 30, 44), 0x285D63D6u},
        {"leap day 1996", at(1996, 2, 29, 0, 0, 3), 0x205D0001u},
        {"leap day 2024", at(2024, 2, 29, 23, 59, 58), 0x585DBF7Du},
        {"example day", at(2004, 3, 5, 14, 7, 9), 0x306570E4u},
        {"milliseconds are dropped", at(2004, 3, 5, 14, 7, 8, 999), 0x306570E4u},
        {"rounds to the millisecond first", at(2004, 3, 5, 14, 7, 9, 999) + 0.6 / 86400000.0, 0x306570E5u},
        {"1979 is not written", at(1979, 12, 31, 23, 59, 59), 0u},
        {"2100 is not written", at(2100, 1, 1), 0u},
        {"2107 fits the form but is not written", at(2107, 6, 1), 0u},
        {"day 0", 0.0, 0u},
        {"not a number", std::nan(""), 0u},
    };
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DosDateTime::pack(c.value), c.packed);
    }
}

TEST(DosDateTimeTest, DecodeGivesBackEveryPackedEvenSecond)
{
    const TDate values[] = {at(1980, 1, 1),           at(2099, 12, 31, 23, 59, 58), at(2000, 2, 29, 12, 30, 44),
                            at(2099, 2, 28, 1, 2, 4), at(1985, 7, 15, 0, 0, 2),     at(2038, 1, 19, 3, 14, 8)};
    for (const TDate v : values)
        EXPECT_EQ(DosDateTime::decode(DosDateTime::pack(v)), v);
    // Years the program reads but never writes.
    EXPECT_EQ(DosDateTime::decode(0xFF9FBF7Du), at(2107, 12, 31, 23, 59, 58));
}

// A failed check is reported at a line in this helper, not at the caller, so the packed value is
// printed in hex to show which case it was.
void expectError(std::uint32_t packed, const char* text)
{
    try {
        DosDateTime::decode(packed);
        ADD_FAILURE() << "no error for " << std::hex << packed;
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), text) << std::hex << packed;
    }
}

TEST(DosDateTimeTest, ImpossibleDatesRaiseTheDateErrorFirst)
{
    const char* date = "Invalid argument to date encode";
    const char* time = "Invalid argument to time encode";
    // The date is checked before the time, so a value with both parts wrong reports the date. The
    // impossible fields still fit their bits: month 13 in four, hour 24 in five, minute 60 in six,
    // and second 60 as 30 in five. Hour 31, minute 63 and second 62 are the largest the time half
    // can hold.
    expectError(DosDateTime::FailureValue, date);  // month 15, and hour 31 too
    expectError(0u, date);                         // month 0, day 0
    expectError(DosDateTime::fields(2000, 13, 1, 0, 0, 0), date);
    expectError(DosDateTime::fields(2000, 2, 30, 0, 0, 0), date);
    expectError(DosDateTime::fields(2100, 2, 29, 0, 0, 0), date);
    expectError(DosDateTime::fields(2001, 4, 31, 24, 0, 0), date);
    expectError(DosDateTime::fields(2000, 1, 1, 24, 0, 0), time);
    expectError(DosDateTime::fields(2000, 1, 1, 0, 60, 0), time);
    expectError(DosDateTime::fields(2000, 1, 1, 0, 0, 60), time);
    expectError(DosDateTime::fields(2000, 1, 1, 31, 63, 62), time);
}

TEST(DosDateTimeTest, LocalSecondsConvertWithinTheRangeOfTheForm)
{
    std::uint32_t packed = 0;
    // Unlike pack, fromLocalSeconds goes up to the end of 2107. One second before 1980 and the
    // first second of 2108 are both refused, which pins the two edges exactly.
    EXPECT_TRUE(DosDateTime::fromLocalSeconds(wallSeconds(1980, 1, 1), packed));
    EXPECT_EQ(packed, 0x00210000u);
    EXPECT_FALSE(DosDateTime::fromLocalSeconds(wallSeconds(1980, 1, 1) - 1, packed));
    EXPECT_TRUE(DosDateTime::fromLocalSeconds(wallSeconds(2107, 12, 31, 23, 59, 59), packed));
    EXPECT_EQ(packed, 0xFF9FBF7Du);
    EXPECT_FALSE(DosDateTime::fromLocalSeconds(wallSeconds(2108, 1, 1), packed));
    EXPECT_FALSE(DosDateTime::fromLocalSeconds(-1, packed));

    EXPECT_TRUE(DosDateTime::fromLocalSeconds(wallSeconds(2004, 3, 5, 14, 7, 9), packed));
    EXPECT_EQ(packed, 0x306570E4u);
    EXPECT_TRUE(DosDateTime::fromLocalSeconds(wallSeconds(2000, 2, 29, 23, 59, 59), packed));
    EXPECT_EQ(DosDateTime::decode(packed), at(2000, 2, 29, 23, 59, 58));
}

TEST(DosDateTimeTest, PackedValuesConvertBackToLocalSeconds)
{
    std::int64_t seconds = 0;
    // Seconds come back even: the value packed from 14:07:09 gives 14:07:08. What decode would
    // answer with an exception is reported here by returning false.
    EXPECT_TRUE(DosDateTime::toLocalSeconds(0x306570E4u, seconds));
    EXPECT_EQ(seconds, wallSeconds(2004, 3, 5, 14, 7, 8));
    EXPECT_TRUE(DosDateTime::toLocalSeconds(0xEF9FBF7Du, seconds));
    EXPECT_EQ(seconds, wallSeconds(2099, 12, 31, 23, 59, 58));
    EXPECT_FALSE(DosDateTime::toLocalSeconds(0u, seconds));
    EXPECT_FALSE(DosDateTime::toLocalSeconds(DosDateTime::FailureValue, seconds));
    EXPECT_FALSE(DosDateTime::toLocalSeconds(DosDateTime::fields(2000, 1, 1, 24, 0, 0), seconds));
}

// The shortcuts must give what the packed form gives, to the bit, for every
// day the form holds and the days around it: a run's "Add" goes through
// them, the date box through the packed form.
TEST(DosDateTimeTest, ValueOfLocalSecondsIsTheDecodedPackedForm)
{
    const std::int64_t secondsOfDay[] = {0, 1, 2, 59, 60, 3599, 43199, 43200, 86397, 86398, 86399};
    // The extremes of the 64-bit range check that far-off input is refused before any arithmetic
    // on it can go wrong.
    std::vector<std::int64_t> inputs = {-1, 0, std::numeric_limits<std::int64_t>::min(),
                                        std::numeric_limits<std::int64_t>::max()};
    for (std::int64_t day = wallSeconds(1979, 12, 30) / 86400; day <= wallSeconds(2108, 1, 2) / 86400; ++day)
        for (const std::int64_t second : secondsOfDay)
            inputs.push_back(day * 86400 + second);
    // Every second of days in each binade of the day numbers the form holds
    // (below 32768, below 65536, beyond), where the rounding of the sum of
    // day and time differs, and of the form's first and last days.
    for (const std::int64_t start : {wallSeconds(1980, 1, 1), wallSeconds(1989, 9, 16), wallSeconds(1989, 9, 17),
                                     wallSeconds(2079, 6, 4), wallSeconds(2079, 6, 5), wallSeconds(2107, 12, 31)})
        for (std::int64_t second = 0; second < 86400; ++second)
            inputs.push_back(start + second);
    int compared = 0;
    for (const std::int64_t local : inputs) {
        std::uint32_t packed = 0;
        TDate value = -1;
        const bool packs = DosDateTime::fromLocalSeconds(local, packed);
        // Both routes must agree on refusal too; after a refusal the stored value isn't looked at.
        ASSERT_EQ(DosDateTime::valueOfLocalSeconds(local, value), packs) << local;
        if (!packs)
            continue;
        // Compares bits because == on doubles would accept 0.0 for -0.0, and the promise is
        // equality to the last bit.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(DosDateTime::decode(packed)))
            << local;
        ++compared;
    }
    // Keeps the test from passing on refusals alone. The form's 46751 days times 11 seconds, plus
    // six full days of 86400, make 1032661 comparisons.
    EXPECT_GT(compared, 1000000);
}

TEST(DosDateTimeTest, LocalSecondsOfIsThePackedValueReadBack)
{
    // Whole seconds, and values either side of a half millisecond, where
    // the rounding to milliseconds decides the second.
    std::vector<double> fractions;
    for (const double second : {0.0, 1.0, 2.0, 59.0, 3599.0, 43201.0, 86398.0, 86399.0})
        fractions.push_back(second / 86400.0);
    // At 1999.5 ms the rounding decides between second 1, packed as 0, and second 2. At 86399999.5
    // ms it decides whether the value moves on to midnight of the next day.
    for (const double ms : {999.5, 1999.5, 86399999.5, 0.5, 43200999.5})
        for (const double nudge : {-1e-6, 0.0, 1e-6})
            fractions.push_back((ms + nudge) / static_cast<double>(MillisecondsPerDay));
    const double inf = std::numeric_limits<double>::infinity();
    // None of these lies in the writable years. They must be refused without an invalid conversion
    // to an integer.
    std::vector<double> values = {std::nan(""), inf, -inf, 0.0, -0.5, -1e10 - 1, 1e10 + 1, 1e300};
    for (int day = static_cast<int>(encodeDate(1979, 12, 30)); day <= static_cast<int>(encodeDate(2100, 1, 2)); ++day)
        for (const double f : fractions) {
            values.push_back(day + f);
            // The neighbouring doubles are the closest inputs there are to a rounding edge. For
            // day numbers from 32768 to 65536 one step is about 7e-12 of a day, or 0.0006 ms.
            values.push_back(std::nextafter(day + f, inf));
            values.push_back(std::nextafter(day + f, -inf));
        }
    int compared = 0;
    for (const double value : values) {
        // The two start values differ, so a route that returns true without storing its result
        // doesn't match by accident.
        std::int64_t expected = -1;
        std::int64_t seconds = -2;
        const bool packs = DosDateTime::toLocalSeconds(DosDateTime::pack(value), expected);
        ASSERT_EQ(DosDateTime::localSecondsOf(value, seconds), packs) << value;
        if (!packs)
            continue;
        ASSERT_EQ(seconds, expected) << std::hexfloat << value;
        ++compared;
    }
    EXPECT_GT(compared, 1000000);
}

}  // namespace
}  // namespace stampwell
