/*
 * Converts between calendar dates, times of day and the TDate day count. Dates pass through whole
 * day numbers and times through whole milliseconds, so the calendar arithmetic is done in
 * integers. Encoding raises on bad arguments, while splitDate returns false; its two parts are
 * what civilDate and timeOfDay take.
 */
#include "dates/TDate.h"

#include <cmath>
#include <stdexcept>

namespace stampwell {

const char* const DateEncodeError = "Invalid argument to date encode";
const char* const TimeEncodeError = "Invalid argument to time encode";

bool isLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int daysInMonth(int year, int month)
{
    static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

bool isValidDate(int year, int month, int day)
{
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

// Civil-date arithmetic on 400-year eras (March-based years, so the leap day
// is the last day of the year).
std::int64_t dayNumber(const CivilDate& date)
{
    // January and February count toward the previous March-based year.
    const std::int64_t y = static_cast<std::int64_t>(date.year) - (date.month <= 2 ? 1 : 0);
    // Makes the division a floor for negative years: y = -1 gives era -1 and yoe 399, keeping yoe
    // within 0..399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (date.month + 9) % 12;
    // With March as month 0, the quotient is the number of days before the month: 0, 31, 61, 92
    // and so on.
    const std::int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days; 719468 is the distance from 1 March of year 0 to 1 January 1970.
    const std::int64_t daysSince1970 = era * 146097 + doe - 719468;
    return daysSince1970 + UnixEpochDay;
}

CivilDate civilDate(std::int64_t dayNumber)
{
    const std::int64_t z = dayNumber - UnixEpochDay + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term keeps the era's final day, doe
    // 146096, in year 399 instead of 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    CivilDate out;
    out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    out.year = static_cast<int>(yoe + era * 400 + (out.month <= 2 ? 1 : 0));
    return out;
}

bool splitDate(TDate value, SplitDate& out)
{
    // About 27 million years either way: far beyond any calendar use, and
    // safely inside the range of a 64-bit millisecond count.
    constexpr double limit = 1e10;
    if (!std::isfinite(value) || std::fabs(value) > limit)
        return false;
    // Rounding the whole value, not just its fraction, lets a time within half a millisecond of
    // midnight carry into the next day.
    const double rounded = std::nearbyint(value * static_cast<double>(MillisecondsPerDay));
    const auto ms = static_cast<std::int64_t>(rounded);
    std::int64_t days = ms / MillisecondsPerDay;
    std::int64_t rest = ms % MillisecondsPerDay;
    // For -0.25, rest is -21600000 and days 0; this makes them 64800000 and -1, which is 18:00 on
    // 29 December 1899.
    if (rest < 0) {
        rest += MillisecondsPerDay;
        --days;
    }
    out.days = days;
    out.milliseconds = static_cast<std::int32_t>(rest);
    return true;
}

TimeOfDay timeOfDay(std::int32_t milliseconds)
{
    TimeOfDay t;
    t.hour = milliseconds / 3600000;
    t.minute = milliseconds / 60000 % 60;
    t.second = milliseconds / 1000 % 60;
    t.millisecond = milliseconds % 1000;
    return t;
}

TDate encodeDate(int year, int month, int day)
{
    if (!isValidDate(year, month, day))
        throw std::runtime_error(DateEncodeError);
    return static_cast<TDate>(dayNumber({year, month, day}));
}

TDate encodeTime(int hour, int minute, int second, int millisecond)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0
        || millisecond > 999)
        throw std::runtime_error(TimeEncodeError);
    const std::int64_t ms = hour * 3600000LL + minute * 60000LL + second * 1000LL + millisecond;
    return static_cast<double>(ms) / static_cast<double>(MillisecondsPerDay);
}

}  // namespace stampwell
