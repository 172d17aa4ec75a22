#include "dates/FileStamp.h"

#include "dates/DateText.h"
#include "dates/DosDateTime.h"

#include <exception>

namespace stampwell {

namespace {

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
    const std::int64_t local = platform.utcToLocal(utc.seconds);
    offset = local - utc.seconds;
    std::uint32_t packed = 0;
    if (!DosDateTime::fromLocalSeconds(local, packed))
        return DosDateTime::FailureValue;
    return packed;
}

bool writeStamp(Platform& platform, const std::string& fileName, TDate value,
                const std::int64_t* preferredOffset,
                const std::function<bool(const FileIdentity&)>& shouldWrite)
{
    try {
        const std::uint32_t packed = DosDateTime::pack(value);
        std::int64_t local = 0;
        if (!DosDateTime::toLocalSeconds(packed, local))
            return false;  // outside 1980..2099: the file keeps its date
        FileTime utc;
        utc.seconds = preferredOffset ? platform.localToUtc(local, *preferredOffset)
                                      : platform.localToUtc(local);
        utc.nanoseconds = 0;
        return FileStamp::writeUtc(platform, fileName, utc, shouldWrite);
    } catch (const std::exception&) {
        return false;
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
    start.value = DosDateTime::decode(
        readPackedWithOffset(platform, fileName, start.utcOffset, &start.identity));
    start.text = DateText::format(start.value, settings);
    SplitDate split;
    splitDate(start.value, split);
    start.year = civilDate(split.days).year;
    return start;
}

bool FileStamp::utcOf(Platform& platform, TDate value, FileTime& out)
{
    std::int64_t local = 0;
    if (!DosDateTime::toLocalSeconds(DosDateTime::pack(value), local))
        return false;
    out.seconds = platform.localToUtc(local);
    out.nanoseconds = 0;
    return true;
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
    return writeStamp(platform, fileName, value, nullptr, shouldWrite);
}

bool SetFileStamp(Platform& platform, const std::string& fileName, TDate value,
                  std::int64_t preferredOffset, const std::function<bool(const FileIdentity&)>& shouldWrite)
{
    return writeStamp(platform, fileName, value, &preferredOffset, shouldWrite);
}

}  // namespace stampwell
