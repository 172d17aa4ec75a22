/*
 * Checks the conversion between UTC and local seconds against known offsets of real zones. A
 * scoped zone is put in force for each block, and both sides are built with wallSeconds, which
 * turns a calendar time into a count of seconds, so a local time is simply UTC plus the offset.
 * The later tests settle what happens around the two clock changes, where a local time is missing
 * or occurs twice.
 */
#include "platform/LocalTimeZone.h"

#include "ScopedTimeZone.h"
#include "WallClock.h"

#include <gtest/gtest.h>

namespace stampwell {
namespace {

using test::ScopedTimeZone;
using test::wallSeconds;

constexpr std::int64_t Hour = 3600;

// The offset at the instant converted counts, not today's: one zone in
// summer and one in winter time whatever the date of the run.
TEST(LocalTimeZoneTest, UsesTheOffsetInForceAtTheInstant)
{
    {
        ScopedTimeZone zone("Europe/Berlin");
        EXPECT_EQ(LocalTimeZone::utcToLocal(wallSeconds(2023, 7, 15, 12)), wallSeconds(2023, 7, 15, 14));
        EXPECT_EQ(LocalTimeZone::utcToLocal(wallSeconds(2024, 1, 15, 12)), wallSeconds(2024, 1, 15, 13));
        EXPECT_EQ(LocalTimeZone::localToUtc(wallSeconds(2023, 7, 15, 14)), wallSeconds(2023, 7, 15, 12));
        EXPECT_EQ(LocalTimeZone::localToUtc(wallSeconds(2024, 1, 15, 13)), wallSeconds(2024, 1, 15, 12));
    }
    {
        // Summer falls in January here: UTC+10 in July, so 02:00 becomes 12:00, and UTC+11 in
        // January, so 01:00 becomes 12:00.
        ScopedTimeZone zone("Australia/Sydney");
        EXPECT_EQ(LocalTimeZone::utcToLocal(wallSeconds(2023, 7, 15, 2)), wallSeconds(2023, 7, 15, 12));
        EXPECT_EQ(LocalTimeZone::utcToLocal(wallSeconds(2024, 1, 15, 1)), wallSeconds(2024, 1, 15, 12));
        EXPECT_EQ(LocalTimeZone::localToUtc(wallSeconds(2024, 1, 15, 12)), wallSeconds(2024, 1, 15, 1));
    }
    {
        ScopedTimeZone zone("Asia/Tokyo");
        EXPECT_EQ(LocalTimeZone::utcToLocal(wallSeconds(2023, 7, 15)), wallSeconds(2023, 7, 15, 9));
        EXPECT_EQ(LocalTimeZone::localToUtc(wallSeconds(2023, 7, 15, 9)), wallSeconds(2023, 7, 15));
    }
}

// Two zones follow each other in one process; an offset kept from the first would fail the second
// block.
TEST(LocalTimeZoneTest, FollowsAChangedTimeZone)
{
    const std::int64_t t = wallSeconds(2023, 7, 15, 12);
    {
        ScopedTimeZone zone("UTC");
        EXPECT_EQ(LocalTimeZone::utcToLocal(t), t);
    }
    {
        ScopedTimeZone zone("America/New_York");
        EXPECT_EQ(LocalTimeZone::utcToLocal(t), t - 4 * Hour);
        EXPECT_EQ(LocalTimeZone::offsetAt(wallSeconds(2024, 1, 15)), -5 * Hour);
    }
}

TEST(LocalTimeZoneTest, ATimeInTheSpringGapTakesTheOffsetBeforeIt)
{
    ScopedTimeZone zone("Europe/Berlin");
    // 2026-03-29: 02:00 CET jumps to 03:00 CEST (01:00 UTC).
    EXPECT_EQ(LocalTimeZone::localToUtc(wallSeconds(2026, 3, 29, 1, 59, 59)), wallSeconds(2026, 3, 29, 0, 59, 59));
    EXPECT_EQ(LocalTimeZone::localToUtc(wallSeconds(2026, 3, 29, 2, 0, 0)), wallSeconds(2026, 3, 29, 1, 0, 0));
    // 02:30 does not exist that day. Taken at UTC+1 it is 01:30 UTC, which lies after the jump and
    // therefore reads back as 03:30.
    const std::int64_t utc = LocalTimeZone::localToUtc(wallSeconds(2026, 3, 29, 2, 30));
    EXPECT_EQ(utc, wallSeconds(2026, 3, 29, 1, 30));
    EXPECT_EQ(LocalTimeZone::utcToLocal(utc), wallSeconds(2026, 3, 29, 3, 30));
    EXPECT_EQ(LocalTimeZone::localToUtc(wallSeconds(2026, 3, 29, 3, 0, 0)), wallSeconds(2026, 3, 29, 1, 0, 0));
}

TEST(LocalTimeZoneTest, ARepeatedAutumnTimeTakesItsFirstOccurrence)
{
    ScopedTimeZone zone("Europe/Berlin");
    // 2026-10-25: 03:00 CEST goes back to 02:00 CET (01:00 UTC).
    EXPECT_EQ(LocalTimeZone::localToUtc(wallSeconds(2026, 10, 25, 2, 30)), wallSeconds(2026, 10, 25, 0, 30));
    EXPECT_EQ(LocalTimeZone::localToUtc(wallSeconds(2026, 10, 25, 2, 0)), wallSeconds(2026, 10, 25, 0, 0));
    EXPECT_EQ(LocalTimeZone::localToUtc(wallSeconds(2026, 10, 25, 1, 59, 59)), wallSeconds(2026, 10, 24, 23, 59, 59));
    // 03:00 occurs once, at UTC+1. Since 02:59:59 still gives 00:59:59 UTC, the UTC hour from
    // 01:00 to 02:00 is not reached from any local time.
    EXPECT_EQ(LocalTimeZone::localToUtc(wallSeconds(2026, 10, 25, 3, 0)), wallSeconds(2026, 10, 25, 2, 0));
    // Both instants read as the same wall-clock time.
    EXPECT_EQ(LocalTimeZone::utcToLocal(wallSeconds(2026, 10, 25, 0, 30)), wallSeconds(2026, 10, 25, 2, 30));
    EXPECT_EQ(LocalTimeZone::utcToLocal(wallSeconds(2026, 10, 25, 1, 30)), wallSeconds(2026, 10, 25, 2, 30));
}

TEST(LocalTimeZoneTest, EveryOtherLocalTimeRoundTrips)
{
    ScopedTimeZone zone("Europe/Berlin");
    // The year holds both clock changes. A step of half an hour and one second moves the samples
    // through the minutes and seconds instead of hitting the same ones.
    for (std::int64_t t = wallSeconds(2025, 12, 1); t < wallSeconds(2026, 12, 1); t += 1801) {
        const std::int64_t local = LocalTimeZone::utcToLocal(t);
        const std::int64_t back = LocalTimeZone::localToUtc(local);
        // Only the repeated autumn hour may come back an hour earlier.
        if (back != t) {
            ASSERT_EQ(back, t - Hour) << t;
            ASSERT_EQ(LocalTimeZone::utcToLocal(back), local) << t;
        }
    }
}

}  // namespace
}  // namespace stampwell
