/*
 * Passes both directions of the time zone conversion to LocalTimeZone and returns its seconds
 * unchanged; the two localToUtc overloads stay apart, so a preferred offset always reaches
 * LocalTimeZone.
 */
#include "SystemLocalTime.h"

#include "platform/LocalTimeZone.h"

namespace stampwell::test {

std::int64_t SystemLocalTime::utcToLocal(std::int64_t utcSeconds)
{
    return LocalTimeZone::utcToLocal(utcSeconds);
}

std::int64_t SystemLocalTime::localToUtc(std::int64_t localSeconds)
{
    return LocalTimeZone::localToUtc(localSeconds);
}

std::int64_t SystemLocalTime::localToUtc(std::int64_t localSeconds, std::int64_t preferredOffset)
{
    return LocalTimeZone::localToUtc(localSeconds, preferredOffset);
}

}  // namespace stampwell::test
