#pragma once

#include <cstdint>
#include <ctime>

namespace stampwell::test {

// Seconds of a wall-clock time counted like Unix seconds, from libc.
inline std::int64_t wallSeconds(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    struct tm t {};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    return timegm(&t);
}

}  // namespace stampwell::test
