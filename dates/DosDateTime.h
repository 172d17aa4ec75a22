#pragma once

#include "dates/TDate.h"

#include <cstdint>

namespace stampwell {

// The MS-DOS date and time format packed into one value: date in the high
// 16 bits (year-1980 << 9 | month << 5 | day), time in the low 16 bits
// (hour << 11 | minute << 5 | second / 2). Two-second resolution.
class DosDateTime {
public:
    // "No date could be read". Refused by decode() because its month is 15.
    static constexpr std::uint32_t FailureValue = 0xFFFFFFFFu;

    // Packs a local TDate, rounding an odd second down. 0 for a date outside
    // the years 1980..2099 (0 has month and day 0, so it never writes).
    static std::uint32_t pack(TDate value);

    // Decodes a packed value, date first. Raises "Invalid argument to date
    // encode" for an impossible date (the failure value among them), then
    // "Invalid argument to time encode" for an impossible time.
    static TDate decode(std::uint32_t packed);

    // Local wall-clock seconds (counted like Unix seconds) to the packed
    // form, rounding down to the two-second step. False before 1980-01-01
    // 00:00:00 and after 2107-12-31 23:59:59.
    static bool fromLocalSeconds(std::int64_t localSeconds, std::uint32_t& out);

    // The packed form back to local wall-clock seconds. False when a field is
    // out of range, as for the packed value 0.
    static bool toLocalSeconds(std::uint32_t packed, std::int64_t& out);

    // What decode(packed) gives for the packed form of the local seconds,
    // worked out without the form in between: the same double to the bit.
    // False where fromLocalSeconds is false.
    static bool valueOfLocalSeconds(std::int64_t localSeconds, TDate& out);

    // What toLocalSeconds(pack(value)) gives, worked out without the packed
    // form in between. False where that is false: outside 1980..2099.
    static bool localSecondsOf(TDate value, std::int64_t& out);

    // Builds a packed value from its fields without any checks.
    static std::uint32_t fields(int year, int month, int day, int hour, int minute, int second);
};

}  // namespace stampwell
