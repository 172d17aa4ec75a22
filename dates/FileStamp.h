#pragma once

#include "dates/RegionalSettings.h"
#include "dates/TDate.h"
#include "platform/FileDates.h"
#include "platform/LocalTime.h"

#include <cstdint>
#include <string>

namespace stampwell {

// Reading a file's last-write date as the packed DOS form and as the date
// box's text. File names are bare names resolved against the current folder.
class FileStamp {
public:
    // The file's last-write time in local time, packed; the failure value
    // when the file cannot be opened or its time lies outside 1980..2107.
    static std::uint32_t readPacked(FileDates& files, LocalTime& time, const std::string& fileName);

    // The date box text of the file's last-write time (to the even second).
    // Raises "Invalid argument to date encode" when the date cannot be read.
    static std::string text(FileDates& files, LocalTime& time, const std::string& fileName,
                            const RegionalSettings& settings);
};

// Sets the file's last-write time to a local date and time at the two-second
// step, leaving its other times alone. True only when the time was written:
// false when the value lies outside the years 1980..2099, when the file
// cannot be opened for writing (read-only among them) or the write is
// refused. Never raises.
bool SetFileStamp(FileDates& files, LocalTime& time, const std::string& fileName, TDate value);

}  // namespace stampwell
