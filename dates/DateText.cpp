/*
 * Writes a TDate as text in the user's regional form. format splits the value into days and
 * milliseconds, throws if they make no valid date, and joins the results of formatDate and
 * formatTime. formatDate walks the short date format from left to right and replaces runs of date
 * letters, while formatTime builds the clock from the settings' separator, hour style and
 * designators. Day and month names are English whatever the settings say.
 */
#include "dates/DateText.h"

#include "platform/Ascii.h"

#include <stdexcept>

namespace stampwell {

namespace {

const char* const ShortMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const LongMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
const char* const ShortDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const LongDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The sign goes before the padding and is not counted in minDigits: -5 with two digits gives
// "-05".
std::string number(int value, int minDigits)
{
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

int weekday(const CivilDate& date)
{
    // Day 0 (30 December 1899) was a Saturday.
    const std::int64_t n = dayNumber(date);
    // Sunday is 0, so day 0 gives 6 and day 1 gives 0. Adding 7 before the second remainder keeps
    // earlier days in range: day -7 gives -1, then 6, again a Saturday.
    return static_cast<int>(((n + 6) % 7 + 7) % 7);
}

}  // namespace

std::string DateText::formatDate(const CivilDate& date, const RegionalSettings& settings)
{
    const std::string& f = settings.shortDateFormat;
    std::string out;
    std::size_t i = 0;
    while (i < f.size()) {
        const char c = f[i];
        const char lower = ascii::lower(c);
        if (c == '\'' || c == '"') {
            // Only the same kind of quote closes the text, so the other kind inside it is copied.
            // Without a closing quote the rest of the format is copied.
            const std::size_t close = f.find(c, i + 1);
            const std::size_t stop = close == std::string::npos ? f.size() : close;
            out.append(f, i + 1, stop - i - 1);
            i = close == std::string::npos ? f.size() : close + 1;
            continue;
        }
        if (c == '/') {
            out += settings.dateSeparator;
            ++i;
            continue;
        }
        if (lower != 'd' && lower != 'm' && lower != 'y') {
            out += c;
            ++i;
            continue;
        }
        // The run's length selects the form, and upper and lower case count together, so "dD" is a
        // run of two.
        std::size_t run = 1;
        while (i + run < f.size() && ascii::lower(f[i + run]) == lower)
            ++run;
        i += run;
        if (lower == 'd') {
            if (run == 1)
                out += number(date.day, 1);
            else if (run == 2)
                out += number(date.day, 2);
            else if (run == 3)
                out += ShortDayNames[weekday(date)];
            else
                out += LongDayNames[weekday(date)];
        } else if (lower == 'm') {
            if (run == 1)
                out += number(date.month, 1);
            else if (run == 2)
                out += number(date.month, 2);
            else if (run == 3)
                out += ShortMonthNames[date.month - 1];
            else
                out += LongMonthNames[date.month - 1];
        } else {
            // For 2005 one or two letters give "05", three or more give "2005".
            if (run <= 2)
                out += number(date.year % 100, 2);
            else
                out += number(date.year, 4);
        }
    }
    return out;
}

std::string DateText::formatTime(const TimeOfDay& time, const RegionalSettings& settings)
{
    int hour = time.hour;
    if (settings.twelveHourClock) {
        if (hour == 0)
            hour = 12;
        else if (hour > 12)
            hour -= 12;
    }
    std::string clock = number(hour, settings.hourLeadingZero ? 2 : 1);
    clock += settings.timeSeparator;
    clock += number(time.minute, 2);
    clock += settings.timeSeparator;
    clock += number(time.second, 2);
    if (!settings.twelveHourClock)
        return clock;
    // Chosen from the original hour, since midnight and noon both show as 12 in the changed one.
    const std::string& designator = time.hour < 12 ? settings.amDesignator : settings.pmDesignator;
    return settings.designatorFirst ? designator + " " + clock : clock + " " + designator;
}

std::string DateText::format(TDate value, const RegionalSettings& settings)
{
    SplitDate split;
    if (!splitDate(value, split))
        throw std::runtime_error(DateEncodeError);
    const CivilDate date = civilDate(split.days);
    // Must come before formatDate, which uses the month as a table index without a check of its
    // own.
    if (!isValidDate(date.year, date.month, date.day))
        throw std::runtime_error(DateEncodeError);
    std::string text = formatDate(date, settings);
    const TimeOfDay time = timeOfDay(split.milliseconds);
    if (time.hour != 0 || time.minute != 0 || time.second != 0) {
        // Appended, not " " + time: GCC 12 warns of an overlap (-Wrestrict)
        // that is none where a literal goes before a temporary string.
        text += ' ';
        text += formatTime(time, settings);
    }
    return text;
}

}  // namespace stampwell
