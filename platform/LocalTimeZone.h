#pragma once

#include <cstdint>

namespace stampwell {

// Conversions between UTC instants and local wall-clock time in the process's
// time zone (TZ, else the system's), both counted in seconds from the Unix
// epoch. The time zone is looked up afresh on every call, so a changed TZ is
// honoured at once, unless it is held: between hold() and its release() on
// the same thread it stays as it was at the hold.
//
// Each conversion uses the offset in force at the moment converted, not the
// offset in force now: a file written on a July afternoon shows the same
// wall-clock time in January as in July, the same that other programs show,
// and a time written is read back unchanged whatever the season.
//
// Local times that do not map to exactly one instant:
// - In a daylight-saving gap (spring forward) a local time is read with the
//   offset in force before the gap. In Europe/Berlin, 2026-03-29 02:30 gives
//   00:30 + 1 h = 01:30 UTC, which reads back as 03:30 local.
// - A local time that occurs twice (autumn) takes its first occurrence, the
//   earlier instant: Berlin 2026-10-25 02:30 gives 00:30 UTC (still summer
//   time), not 01:30 UTC.
//
// A caller that knows the offset the time came from can name it: a time
// that occurs twice then takes the occurrence with that offset, where it is
// one of the two. A file at the second 02:30 of an autumn night, moved on by
// two seconds, stays in the second occurrence instead of going back an hour.
// Gaps and times that occur once are converted as above.
class LocalTimeZone {
public:
    static std::int64_t utcToLocal(std::int64_t utcSeconds);
    static std::int64_t localToUtc(std::int64_t localSeconds);
    static std::int64_t localToUtc(std::int64_t localSeconds, std::int64_t preferredOffset);

    // The offset east of UTC, in seconds, in force at a UTC instant.
    static std::int64_t offsetAt(std::int64_t utcSeconds);

    // Holds the zone for this thread's conversions until the matching
    // release(); holds nest, and the outermost one looks the zone up.
    static void hold();
    static void release();
};

}  // namespace stampwell
