#include "platform/LocalTimeZone.h"

#include "support/ScopedTimeZone.h"
#include "support/ScopedVariable.h"
#include "support/WallClock.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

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

// A held zone stays what it was at the outermost hold while TZ changes, and
// the change is seen once the last hold is released.
TEST(LocalTimeZoneTest, AHeldZoneStaysUntilItsLastRelease)
{
    const std::int64_t t = wallSeconds(2023, 7, 15, 12);
    ScopedTimeZone berlin("Europe/Berlin");
    LocalTimeZone::hold();
    LocalTimeZone::hold();
    test::ScopedVariable tokyo("TZ", "Asia/Tokyo");
    EXPECT_EQ(LocalTimeZone::utcToLocal(t), t + 2 * Hour);
    EXPECT_EQ(LocalTimeZone::localToUtc(t + 2 * Hour, 2 * Hour), t);
    LocalTimeZone::release();
    EXPECT_EQ(LocalTimeZone::offsetAt(t), 2 * Hour);
    LocalTimeZone::release();
    EXPECT_EQ(LocalTimeZone::utcToLocal(t), t + 9 * Hour);
}

// A held zone remembers the offsets it gave; the next hold, perhaps in
// another zone, starts afresh.
TEST(LocalTimeZoneTest, ANewHoldForgetsTheOffsetsOfTheLastOne)
{
    const std::int64_t t = wallSeconds(2023, 7, 15, 12);
    ScopedTimeZone berlin("Europe/Berlin");
    LocalTimeZone::hold();
    EXPECT_EQ(LocalTimeZone::offsetAt(t), 2 * Hour);
    LocalTimeZone::release();
    test::ScopedVariable tokyo("TZ", "Asia/Tokyo");
    LocalTimeZone::hold();
    EXPECT_EQ(LocalTimeZone::offsetAt(t), 9 * Hour);
    EXPECT_EQ(LocalTimeZone::localToUtc(t + 9 * Hour, 2 * Hour), t);
    LocalTimeZone::release();
}

// Held, every conversion gives what it gives unheld, for instants seen
// before and for instants that share a remembered place.
TEST(LocalTimeZoneTest, AHeldZoneAnswersAsTheLibraryDoes)
{
    for (const char* name : {"Europe/Berlin", "America/New_York", "Australia/Lord_Howe"}) {
        ScopedTimeZone zone(name);
        std::vector<std::int64_t> instants;
        for (std::int64_t t = wallSeconds(2024, 1, 1); t < wallSeconds(2025, 1, 1); t += 7207)
            instants.push_back(t);
        std::vector<std::int64_t> offsets;
        for (const std::int64_t t : instants)
            offsets.push_back(LocalTimeZone::offsetAt(t));
        LocalTimeZone::hold();
        for (int round = 0; round < 2; ++round)
            for (std::size_t i = 0; i < instants.size(); ++i) {
                const std::int64_t t = i % 2 ? instants[i] : instants[instants.size() - 1 - i];
                const std::int64_t expected = i % 2 ? offsets[i] : offsets[instants.size() - 1 - i];
                ASSERT_EQ(LocalTimeZone::offsetAt(t), expected) << name << " " << t;
                ASSERT_EQ(LocalTimeZone::localToUtc(t + expected, expected), t) << name << " " << t;
            }
        LocalTimeZone::release();
    }
}

TEST(LocalTimeZoneTest, ATimeInTheSpringGapTakesTheOffsetBeforeIt)
{
    ScopedTimeZone zone("Europe/Berlin");
    // 2026-03-29: 02:00 CET jumps to 03:00 CEST (01:00 UTC).
    EXPECT_EQ(LocalTimeZone::localToUtc(wallSeconds(2026, 3, 29, 1, 59, 59)), wallSeconds(2026, 3, 29, 0, 59, 59));
    EXPECT_EQ(LocalTimeZone::localToUtc(wallSeconds(2026, 3, 29, 2, 0, 0)), wallSeconds(2026, 3, 29, 1, 0, 0));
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
    EXPECT_EQ(LocalTimeZone::localToUtc(wallSeconds(2026, 10, 25, 3, 0)), wallSeconds(2026, 10, 25, 2, 0));
    // Both instants read as the same wall-clock time.
    EXPECT_EQ(LocalTimeZone::utcToLocal(wallSeconds(2026, 10, 25, 0, 30)), wallSeconds(2026, 10, 25, 2, 30));
    EXPECT_EQ(LocalTimeZone::utcToLocal(wallSeconds(2026, 10, 25, 1, 30)), wallSeconds(2026, 10, 25, 2, 30));
}

TEST(LocalTimeZoneTest, EveryOtherLocalTimeRoundTrips)
{
    ScopedTimeZone zone("Europe/Berlin");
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

// With the offset the time came from, a repeated time takes that occurrence;
// times that occur once, and gaps, convert as without it.
struct PreferredCase {
    const char* zone;
    std::int64_t local;
    std::int64_t preferredOffset;
    std::int64_t expected;
};

void PrintTo(const PreferredCase& c, std::ostream* os)
{
    *os << c.zone << " " << c.local << " at " << c.preferredOffset;
}

class PreferredOffset : public ::testing::TestWithParam<PreferredCase> {};

TEST_P(PreferredOffset, PicksTheOccurrenceWithThatOffset)
{
    ScopedTimeZone zone(GetParam().zone);
    EXPECT_EQ(LocalTimeZone::localToUtc(GetParam().local, GetParam().preferredOffset), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, PreferredOffset,
    ::testing::Values(
        // Berlin, 2024-10-27: 02:00-03:00 runs twice, first at +2 h, then at +1 h.
        PreferredCase{"Europe/Berlin", wallSeconds(2024, 10, 27, 2, 30, 2), Hour, 1729992602},
        PreferredCase{"Europe/Berlin", wallSeconds(2024, 10, 27, 2, 30, 2), 2 * Hour, 1729992602 - Hour},
        PreferredCase{"Europe/Berlin", wallSeconds(2024, 10, 27, 2, 0, 0), Hour, wallSeconds(2024, 10, 27, 1)},
        // An offset that is neither of the two: the first occurrence.
        PreferredCase{"Europe/Berlin", wallSeconds(2024, 10, 27, 2, 30), -5 * Hour, wallSeconds(2024, 10, 27, 0, 30)},
        // Not repeated: the one instant, whatever is preferred.
        PreferredCase{"Europe/Berlin", wallSeconds(2024, 10, 27, 3, 30), 2 * Hour, wallSeconds(2024, 10, 27, 2, 30)},
        PreferredCase{"Europe/Berlin", wallSeconds(2024, 7, 1, 12), Hour, wallSeconds(2024, 7, 1, 10)},
        // In the spring gap: the offset before it, as without a preference.
        PreferredCase{"Europe/Berlin", wallSeconds(2024, 3, 31, 2, 30), 2 * Hour, wallSeconds(2024, 3, 31, 1, 30)},
        PreferredCase{"Europe/Berlin", wallSeconds(2024, 3, 31, 2, 30), Hour, wallSeconds(2024, 3, 31, 1, 30)},
        // New York, 2024-11-03: 01:00-02:00 runs at -4 h, then at -5 h.
        PreferredCase{"America/New_York", wallSeconds(2024, 11, 3, 1, 30, 2), -5 * Hour, 1730615402},
        PreferredCase{"America/New_York", wallSeconds(2024, 11, 3, 1, 30, 2), -4 * Hour, 1730615402 - Hour},
        PreferredCase{"America/New_York", wallSeconds(2024, 3, 10, 2, 30), -5 * Hour, wallSeconds(2024, 3, 10, 7, 30)}),
    [](const ::testing::TestParamInfo<PreferredCase>& info) { return "case" + std::to_string(info.index); });

TEST(LocalTimeZoneTest, EveryInstantRoundTripsWithItsOwnOffset)
{
    for (const char* name : {"Europe/Berlin", "America/New_York", "Australia/Lord_Howe"}) {
        ScopedTimeZone zone(name);
        for (std::int64_t t = wallSeconds(2024, 1, 1); t < wallSeconds(2025, 1, 1); t += 599) {
            const std::int64_t local = LocalTimeZone::utcToLocal(t);
            ASSERT_EQ(LocalTimeZone::localToUtc(local, local - t), t) << name << " " << t;
        }
    }
}

}  // namespace
}  // namespace stampwell
