/*
 * Shifts the system clock's UTC time to local time as a TDate with milliseconds, from which the
 * current year is also taken.
 */
#include "dates/LocalClock.h"

#include <chrono>

namespace stampwell {

TDate LocalClock::now(Platform& platform)
{
    using namespace std::chrono;
    const auto since = system_clock::now().time_since_epoch();
    const std::int64_t utcMs = duration_cast<milliseconds>(since).count();
    std::int64_t utcSeconds = utcMs / 1000;
    std::int64_t ms = utcMs % 1000;
    // Division truncates toward zero, so before 1970 the remainder is negative: -1 ms becomes
    // second -1 plus 999 ms.
    if (ms < 0) {
        ms += 1000;
        --utcSeconds;
    }
    const std::int64_t localMs = platform.utcToLocal(utcSeconds) * 1000 + ms;
    return static_cast<double>(localMs) / static_cast<double>(MillisecondsPerDay)
        + static_cast<double>(UnixEpochDay);
}

int LocalClock::currentYear(Platform& platform)
{
    SplitDate split;
    if (!splitDate(now(platform), split))
        return 1970;
    return civilDate(split.days).year;
}

}  // namespace stampwell
