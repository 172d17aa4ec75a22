#pragma once

#include "dates/RegionalSettings.h"
#include "dates/TDate.h"

#include <string>

namespace stampwell {

// Reads a date and time text written in the user's regional form.
class DateParse {
public:
    // The date: two or three numbers of up to four digits, each optionally
    // after blanks, joined by the date separator, in the order of the short
    // date format: the order in which d, m and y (or e) first stand in it,
    // either case, so "yyyy/dd/mm" reads year, day, month. A format without
    // all three goes by its first letter: d -> day month year; y or e ->
    // year month day; m or none -> month day year. Two numbers are day and
    // month when d comes first, else month and day.
    // A date separator and blanks may follow. Then optionally a time: an
    // optional designator (the user's or "AM"/"PM", any case), the hour,
    // optionally the time separator and minutes, optionally the time
    // separator and seconds, the designator if none came before, blanks;
    // what follows the time is not looked at. A text with no date, or with
    // a date followed by something that is not a time, must be a time alone
    // (the whole text) and gives that time on day 0.
    //
    // referenceYear stands in for a missing year, and its hundreds complete
    // a year written with one or two digits. Pass the current year for text
    // the user typed; pass the year the text was made from to read a date
    // text of the program's own back to the very same value.
    //
    // Raises "'<text>' is not a valid date and time".
    static TDate parse(const std::string& text, const RegionalSettings& settings, int referenceYear);

    // false instead of the error.
    static bool tryParse(const std::string& text, const RegionalSettings& settings, int referenceYear, TDate& out);
};

}  // namespace stampwell
