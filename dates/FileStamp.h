#pragma once

#include "dates/RegionalSettings.h"
#include "dates/TDate.h"
#include "platform/Platform.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace stampwell {

// Reading a file's last-write date as the packed DOS form and as text, and
// the start value of the "Add" mode. File names are bare names resolved
// against the current folder.
class FileStamp {
public:
    // The file's last-write time in local time, packed; the failure value
    // when the file cannot be opened or its time lies outside 1980..2107.
    // identity, when given, tells which file was read.
    static std::uint32_t readPacked(Platform& platform, const std::string& fileName,
                                    FileIdentity* identity = nullptr);

    // The date box text of the file's last-write time (to the even second).
    // Raises "Invalid argument to date encode" when the date cannot be read.
    static std::string text(Platform& platform, const std::string& fileName,
                            const RegionalSettings& settings);

    struct AddStart {
        std::string text;  // what the date box shows
        TDate value = 0;   // the file's date and time, exactly
        int year = 0;      // its year: the reference year for reading the text back
        std::int64_t utcOffset = 0;  // seconds east of UTC in force at the file's time
        FileIdentity identity;  // which file was read
    };

    // The "Add" mode's start: the file's date text together with the value
    // it stands for, its year, so that DateParse::parse(text, settings, year)
    // gives the value back even where the text has two-digit years, and the
    // UTC offset of the file's instant, so that a new time in a repeated
    // hour can stay in the same occurrence (add below).
    // Raises "Invalid argument to date encode" when the date cannot be read.
    static AddStart addStart(Platform& platform, const std::string& fileName,
                             const RegionalSettings& settings);

    // The "Add" mode's step on one file, with one look at it: the file's
    // start, as addStart gives it but without its text and year, goes to
    // next, and the value next gives is written as SetFileStamp writes a
    // value, except that where the new local time occurs twice, the
    // occurrence with the start's UTC offset is written. Nothing is written
    // when next gives nothing.
    // True only when the time was written. Raises "Invalid argument to date
    // encode" when the date cannot be read, before next is asked. (A pass
    // shows one file's text, the last one's: DateText::format gives it from
    // the start's value.)
    static bool add(Platform& platform, const std::string& fileName,
                    const std::function<std::optional<TDate>(const AddStart&)>& next);

    // The last-write time SetFileStamp writes for a value: packed to the
    // two-second step and turned from local time into UTC. False when the
    // value lies outside the years 1980..2099 and nothing is written.
    static bool utcOf(Platform& platform, TDate value, FileTime& out);
    // Writes such a time; as SetFileStamp from there on.
    static bool writeUtc(Platform& platform, const std::string& fileName, const FileTime& utc,
                         const std::function<bool(const FileIdentity&)>& shouldWrite = {});
};

// Sets the file's last-write time to a local date and time at the two-second
// step, leaving its other times alone. True only when the time was written:
// false when the value lies outside the years 1980..2099, when the file
// cannot be opened for writing (read-only among them) or the write is
// refused. Never raises. shouldWrite, when given, is asked with the identity
// of the very file about to be written; when it answers false the file is
// left alone, which counts as done.
bool SetFileStamp(Platform& platform, const std::string& fileName, TDate value,
                  const std::function<bool(const FileIdentity&)>& shouldWrite = {});

}  // namespace stampwell
