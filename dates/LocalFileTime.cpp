#include "dates/LocalFileTime.h"

#include "dates/DosDateTime.h"

namespace stampwell {

bool LocalFileTime::valueOf(LocalTime& time, const FileTime& utc, TDate& value, std::int64_t& offset)
{
    const std::int64_t local = time.utcToLocal(utc.seconds);
    offset = local - utc.seconds;
    // The packed form itself is not needed, only the value it decodes to.
    return DosDateTime::valueOfLocalSeconds(local, value);
}

bool LocalFileTime::utcOf(LocalTime& time, TDate value, FileTime& utc, std::optional<std::int64_t> preferredOffset)
{
    std::int64_t local = 0;
    if (!DosDateTime::localSecondsOf(value, local))
        return false;
    utc.seconds = preferredOffset ? time.localToUtc(local, *preferredOffset) : time.localToUtc(local);
    utc.nanoseconds = 0;
    return true;
}

}  // namespace stampwell
