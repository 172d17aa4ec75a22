#pragma once

#include "dates/TDate.h"

#include <cstdint>

namespace stampwell {

// The new last-write value of a file from the values of the window's
// controls. The spin edits arrive as the integers their texts show, not
// confined to their ranges.
class NewDate {
public:
    // seconds + minutes * 60 + hours * 3600 in 32-bit signed arithmetic,
    // wrapping as such arithmetic does for values typed far out of range.
    static std::int32_t timeOffsetSeconds(int hours, int minutes, int seconds);

    // Absolute mode: the whole days of the calendar's value (truncated
    // toward zero) plus the time of day from the three spin edits.
    static TDate absolute(TDate calendarDate, int hours, int minutes, int seconds);

    // "Add" mode: (days + current) + the time from the three spin edits,
    // where current is the file's own date and time.
    static TDate added(TDate current, int daysToAdd, int hours, int minutes, int seconds);
};

}  // namespace stampwell
