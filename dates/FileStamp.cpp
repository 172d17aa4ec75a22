/*
 * Reads a file's UTC last-write time as packed local time or date text, and writes a local value
 * back as UTC. Reading goes through the packed form, writing through LocalFileTime.
 */
#include "dates/FileStamp.h"

#include "dates/DateText.h"
#include "dates/DosDateTime.h"
#include "dates/LocalFileTime.h"

namespace stampwell {

std::uint32_t FileStamp::readPacked(FileDates& files, LocalTime& time, const std::string& fileName)
{
    FileTime utc;
    std::uint32_t packed = 0;
    // The order matters: utc is converted only after the read has succeeded.
    if (files.readLastWrite(fileName, utc) != 0 || !DosDateTime::fromLocalSeconds(time.utcToLocal(utc.seconds), packed))
        return DosDateTime::FailureValue;
    return packed;
}

std::string FileStamp::text(FileDates& files, LocalTime& time, const std::string& fileName,
                            const RegionalSettings& settings)
{
    // A failed read needs no check here, because decode raises on the failure value.
    return DateText::format(DosDateTime::decode(readPacked(files, time, fileName)), settings);
}

bool SetFileStamp(FileDates& files, LocalTime& time, const std::string& fileName, TDate value)
{
    try {
        FileTime utc;
        if (!LocalFileTime::utcOf(time, value, utc))
            return false;  // outside 1980..2099: the file keeps its date
        return files.writeLastWrite(fileName, utc) == 0;
    } catch (...) {
        // Covers whatever the conversion or the write raises, keeping the promise of a plain
        // false.
        return false;
    }
}

}  // namespace stampwell
