#include "dates/DosDateTime.h"

#include "support/WallClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace stampwell {
namespace {

using test::wallSeconds;

TDate at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return encodeDate(y, mo, d) + encodeTime(h, mi, s, ms);
}

struct PackCase {
    const char* name;
    TDate value;
    std::uint32_t packed;
};

TEST(DosDateTimeTest, PackMatchesTheFieldLayout)
{
    const PackCase cases[] = {
        {"first writable moment", at(1980, 1, 1), 0x00210000u},
        {"last writable moment", at(2099, 12, 31, 23, 59, 58), 0xEF9FBF7Du},
        {"odd second drops to the even one", at(2099, 12, 31, 23, 59, 59), 0xEF9FBF7Du},
        {"leap day 2000", at(2000, 2, 29, 12, 30, 44), 0x285D63D6u},
        {"leap day 1996", at(1996, 2, 29, 0, 0, 3), 0x205D0001u},
        {"leap day 2024", at(2024, 2, 29, 23, 59, 58), 0x585DBF7Du},
        {"example day", at(2004, 3, 5, 14, 7, 9), 0x306570E4u},
        {"milliseconds are dropped", at(2004, 3, 5, 14, 7, 8, 999), 0x306570E4u},
        {"rounds to the millisecond first", at(2004, 3, 5, 14, 7, 9, 999) + 0.6 / 86400000.0,
         0x306570E5u},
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
    const TDate values[] = {at(1980, 1, 1),          at(2099, 12, 31, 23, 59, 58),
                            at(2000, 2, 29, 12, 30, 44), at(2099, 2, 28, 1, 2, 4),
                            at(1985, 7, 15, 0, 0, 2),    at(2038, 1, 19, 3, 14, 8)};
    for (const TDate v : values)
        EXPECT_EQ(DosDateTime::decode(DosDateTime::pack(v)), v);
    // Years the program reads but never writes.
    EXPECT_EQ(DosDateTime::decode(0xFF9FBF7Du), at(2107, 12, 31, 23, 59, 58));
}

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
    EXPECT_TRUE(DosDateTime::toLocalSeconds(0x306570E4u, seconds));
    EXPECT_EQ(seconds, wallSeconds(2004, 3, 5, 14, 7, 8));
    EXPECT_TRUE(DosDateTime::toLocalSeconds(0xEF9FBF7Du, seconds));
    EXPECT_EQ(seconds, wallSeconds(2099, 12, 31, 23, 59, 58));
    EXPECT_FALSE(DosDateTime::toLocalSeconds(0u, seconds));
    EXPECT_FALSE(DosDateTime::toLocalSeconds(DosDateTime::FailureValue, seconds));
    EXPECT_FALSE(DosDateTime::toLocalSeconds(DosDateTime::fields(2000, 1, 1, 24, 0, 0), seconds));
}

}  // namespace
}  // namespace stampwell
