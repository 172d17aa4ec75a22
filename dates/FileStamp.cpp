#include "dates/FileStamp.h"

#include "dates/DateText.h"
#include "dates/DosDateTime.h"

#include <exception>

namespace stampwell {

namespace {

// A file's time as local seconds, with the UTC offset in force at its
// instant.
std::int64_t localOf(Platform& platform, const FileTime& utc, std::int64_t& offset)
{
    const std::int64_t local = platform.utcToLocal(utc.seconds);
    offset = local - utc.seconds;
    return local;
}

// A file's time as packed local time, with the UTC offset in force at its
// instant; the failure value outside the packed years.
std::uint32_t packedOf(Platform& platform, const FileTime& utc, std::int64_t& offset)
{
    std::uint32_t packed = 0;
    if (!DosDateTime::fromLocalSeconds(localOf(platform, utc, offset), packed))
        return DosDateTime::FailureValue;
    return packed;
}

// The packed local time and the UTC offset in force at the file's instant;
// identity, when given, tells which file was read.
std::uint32_t readPackedWithOffset(Platform& platform, const std::string& fileName,
                                   std::int64_t& offset, FileIdentity* identity)
{
    offset = 0;
    FileTime utc;
    const int read = identity ? platform.readLastWriteAndIdentity(fileName, utc, *identity)
                              : platform.readLastWrite(fileName, utc);
    if (read != 0)
        return DosDateTime::FailureValue;
    return packedOf(platform, utc, offset);
}

// The start of the "Add" mode from the packed time read, with its text and
// the year for reading the text back.
void fillStart(FileStamp::AddStart& start, std::uint32_t packed, const RegionalSettings& settings)
{
    start.value = DosDateTime::decode(packed);
    start.text = DateText::format(start.value, settings);
    SplitDate split;
    splitDate(start.value, split);
    start.year = civilDate(split.days).year;
}

// The time SetFileStamp writes for a value, with the occurrence of a
// repeated time that has the offset preferredOffset where one is given;
// false outside 1980..2099. Raises what the platform's conversion raises.
bool packedUtcOf(Platform& platform, TDate value, const std::int64_t* preferredOffset, FileTime& utc)
{
    std::int64_t local = 0;
    if (!DosDateTime::localSecondsOf(value, local))
        return false;  // outside 1980..2099: the file keeps its date
    utc.seconds = preferredOffset ? platform.localToUtc(local, *preferredOffset) : platform.localToUtc(local);
    utc.nanoseconds = 0;
    return true;
}

// The same, never raising: false for a value that cannot be packed.
bool utcFor(Platform& platform, TDate value, const std::int64_t* preferredOffset, FileTime& utc)
{
    try {
        return packedUtcOf(platform, value, preferredOffset, utc);
    } catch (...) {
        return false;
    }
}

}  // namespace

std::uint32_t FileStamp::readPacked(Platform& platform, const std::string& fileName,
                                     FileIdentity* identity)
{
    std::int64_t offset = 0;
    return readPackedWithOffset(platform, fileName, offset, identity);
}

std::string FileStamp::text(Platform& platform, const std::string& fileName,
                            const RegionalSettings& settings)
{
    return DateText::format(DosDateTime::decode(readPacked(platform, fileName)), settings);
}

FileStamp::AddStart FileStamp::addStart(Platform& platform, const std::string& fileName,
                                        const RegionalSettings& settings)
{
    AddStart start;
    fillStart(start, readPackedWithOffset(platform, fileName, start.utcOffset, &start.identity), settings);
    return start;
}

bool FileStamp::add(Platform& platform, const std::string& fileName,
                    const std::function<std::optional<TDate>(const AddStart&)>& next)
{
    // The step's state behind one reference: a closure that small is held
    // inside the std::function, with no heap block per file.
    struct Step {
        Platform& platform;
        const std::function<std::optional<TDate>(const AddStart&)>& next;
        bool started = false;
        bool given = false;
    } step{platform, next};
    const LastWriteMove moved = platform.moveLastWrite(
        fileName, [&step](const FileTime& current, const FileIdentity& identity) -> std::optional<FileTime> {
            // The packed form itself is not needed here, only the value it
            // decodes to; the text is not asked for.
            AddStart start;
            const std::int64_t local = localOf(step.platform, current, start.utcOffset);
            if (!DosDateTime::valueOfLocalSeconds(local, start.value))
                return std::nullopt;
            start.identity = identity;
            step.started = true;
            const std::optional<TDate> value = step.next(start);
            FileTime utc;
            // A new time in a repeated hour stays in the start's own occurrence.
            if (!value || !utcFor(step.platform, *value, &start.utcOffset, utc))
                return std::nullopt;
            step.given = true;
            return utc;
        });
    if (!step.started)
        (void)DosDateTime::decode(DosDateTime::FailureValue);  // raises, as addStart does
    return moved.read == 0 && step.given && moved.written == 0;
}

bool FileStamp::utcOf(Platform& platform, TDate value, FileTime& out)
{
    return packedUtcOf(platform, value, nullptr, out);
}

bool FileStamp::writeUtc(Platform& platform, const std::string& fileName, const FileTime& utc,
                         const std::function<bool(const FileIdentity&)>& shouldWrite)
{
    try {
        const int written = shouldWrite ? platform.writeLastWriteIf(fileName, utc, shouldWrite)
                                        : platform.writeLastWrite(fileName, utc);
        return written == 0;
    } catch (...) {
        return false;
    }
}

bool SetFileStamp(Platform& platform, const std::string& fileName, TDate value,
                  const std::function<bool(const FileIdentity&)>& shouldWrite)
{
    FileTime utc;
    if (!utcFor(platform, value, nullptr, utc))
        return false;
    return FileStamp::writeUtc(platform, fileName, utc, shouldWrite);
}

}  // namespace stampwell
