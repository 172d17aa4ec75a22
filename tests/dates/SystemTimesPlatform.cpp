/*
 * Passes file time calls to FileTimes, conversions between UTC and local time to LocalTimeZone,
 * and the locale request to LocaleReader. Nothing is cached or checked here, so each call reaches
 * the real source again. A derived test class can replace one method and leave the others working
 * on the real system.
 */
#include "SystemTimesPlatform.h"

#include "platform/FileTimes.h"
#include "platform/LocalTimeZone.h"
#include "platform/LocaleReader.h"

namespace stampwell::test {

int SystemTimesPlatform::readLastWrite(const std::string& name, FileTime& out)
{
    return FileTimes::read(name, out);
}

int SystemTimesPlatform::writeLastWrite(const std::string& name, const FileTime& time)
{
    return FileTimes::write(name, time);
}

LastWriteMove SystemTimesPlatform::moveLastWrite(const std::string& name, const LastWriteNext& next)
{
    return FileTimes::move(name, next);
}

std::int64_t SystemTimesPlatform::utcToLocal(std::int64_t utcSeconds)
{
    return LocalTimeZone::utcToLocal(utcSeconds);
}

std::int64_t SystemTimesPlatform::localToUtc(std::int64_t localSeconds)
{
    return LocalTimeZone::localToUtc(localSeconds);
}

std::int64_t SystemTimesPlatform::localToUtc(std::int64_t localSeconds, std::int64_t preferredOffset)
{
    return LocalTimeZone::localToUtc(localSeconds, preferredOffset);
}

LocaleTimeFormats SystemTimesPlatform::localeTimeFormats() { return LocaleReader::read(); }

}  // namespace stampwell::test
