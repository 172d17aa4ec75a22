#pragma once

#include "dates/RegionalSettings.h"
#include "dates/TDate.h"

namespace stampwell::test {

// The date value of a calendar day and a wall-clock time.
inline TDate at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return encodeDate(y, mo, d) + encodeTime(h, mi, s, ms);
}

// German dates: day first, dots, 24 hours with a leading zero.
inline RegionalSettings german()
{
    return {.shortDateFormat = "dd/MM/yyyy",
            .dateSeparator = '.',
            .timeSeparator = ':',
            .hourLeadingZero = true,
            .twelveHourClock = false};
}

}  // namespace stampwell::test
