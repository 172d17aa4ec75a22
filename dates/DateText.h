#pragma once

#include "dates/RegionalSettings.h"
#include "dates/TDate.h"

#include <string>

namespace stampwell {

// The text form of a date and time in the user's regional form, as the date
// box shows it.
class DateText {
public:
    // The date in the short date format; then, unless the time of day is
    // 00:00:00 (milliseconds are ignored), one blank and the time: hour, time
    // separator, two-digit minutes, time separator, two-digit seconds, with
    // the designator after it (one blank between) or before the hour.
    // Raises "Invalid argument to date encode" for a value that is not a date.
    static std::string format(TDate value, const RegionalSettings& settings);

    // The date alone in the short date format. Letters (either case):
    // d, dd (day), ddd, dddd (day name), m, mm (month), mmm, mmmm (month
    // name), yy (two-digit year; a single y too), yyy.. (full year).
    // "/" stands for the date separator; text in '...' or "..." is copied;
    // every other byte is copied.
    static std::string formatDate(const CivilDate& date, const RegionalSettings& settings);

    // The time part alone, as format() writes it after the blank.
    static std::string formatTime(const TimeOfDay& time, const RegionalSettings& settings);
};

}  // namespace stampwell
