#pragma once

#include "dates/TDate.h"
#include "platform/Platform.h"

namespace stampwell {

// The present moment in local time, for today's date in the calendar and for
// the year a typed date text is read in.
class LocalClock {
public:
    static TDate now(Platform& platform);
    static int currentYear(Platform& platform);
};

}  // namespace stampwell
