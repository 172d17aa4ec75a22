#pragma once

#include "dates/TDate.h"
#include "platform/FileDates.h"
#include "platform/LocalTime.h"

#include <cstdint>
#include <optional>

namespace stampwell {

// A file's last-write time, kept in UTC, as the local date and time the
// program shows and writes: at the two-second step of the packed DOS form,
// with the offset in force at the moment converted.
class LocalFileTime {
public:
    // The local value of a file's time, as the packed form decodes it, and
    // the UTC offset (seconds east) in force at the file's instant. False
    // outside the years 1980..2107, which the packed form cannot hold.
    static bool valueOf(LocalTime& time, const FileTime& utc, TDate& value, std::int64_t& offset);

    // The UTC time written for a local value: packed to the two-second step
    // (an odd second rounds down), then turned into UTC. Where the local time
    // occurs twice, the occurrence with preferredOffset is taken where it is
    // one of the two. False outside the years 1980..2099: nothing is written.
    // Raises what the platform's conversion raises.
    static bool utcOf(LocalTime& time, TDate value, FileTime& utc,
                      std::optional<std::int64_t> preferredOffset = std::nullopt);
};

}  // namespace stampwell
