/*
 * Turns the spin edit values into a wrapped 32-bit count of seconds, then into a fraction of a day
 * added to the calendar's whole days or to the file's own value.
 */
#include "dates/NewDate.h"

#include <cmath>

namespace stampwell {

namespace {

// Keeps the low 32 bits, so 2147483648 becomes -2147483648.
std::int32_t wrap32(std::int64_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

}  // namespace

std::int32_t NewDate::timeOffsetSeconds(int hours, int minutes, int seconds)
{
    // Each step wraps like the 32-bit sum it stands for.
    std::int32_t s = seconds;
    s = wrap32(static_cast<std::int64_t>(s) + wrap32(static_cast<std::int64_t>(minutes) * 60));
    s = wrap32(static_cast<std::int64_t>(s) + wrap32(static_cast<std::int64_t>(hours) * 3600));
    return s;
}

TDate NewDate::absolute(TDate calendarDate, int hours, int minutes, int seconds)
{
    const double t = timeOffsetSeconds(hours, minutes, seconds) / 86400.0;
    return std::trunc(calendarDate) + t;
}

TDate NewDate::added(TDate current, int daysToAdd, int hours, int minutes, int seconds)
{
    const double t = timeOffsetSeconds(hours, minutes, seconds) / 86400.0;
    // Floating-point sums depend on their order, so regrouping these terms could change the last
    // bit.
    return (static_cast<double>(daysToAdd) + current) + t;
}

}  // namespace stampwell
