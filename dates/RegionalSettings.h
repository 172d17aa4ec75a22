#pragma once

#include "platform/Platform.h"

#include <string>

namespace stampwell {

// The user's date and time conventions as the date text and its parse use
// them. Each member starts at the value used when the setting cannot be read.
//
// fromLocale() derives them from the locale's LC_TIME formats:
//
// Short date format and date separator, from D_FMT ("%D" counts as
// "%m/%d/%y", "%F" as "%Y-%m-%d"). The format must be exactly three fields,
// one each of day, month and year, with the same single-byte separator (not
// a digit, letter or blank) between them and nothing before or after:
//   %d -> dd   %e -> d   %m -> mm   %b, %h -> mmm   %B -> mmmm
//   %y -> yy   %Y -> yyyy
// The stored format writes "/" where the separator goes; the separator
// itself is kept apart. "%d.%m.%Y" gives "dd/mm/yyyy" with ".", "%Y-%m-%d"
// gives "yyyy/mm/dd" with "-". Anything else (another field, a literal
// before or after, two different separators, a multi-byte one such as
// "%Y年%m月%d日") leaves both at "m/d/yy" and "/".
//
// Clock, from the hour in T_FMT ("%T" is "%H:%M:%S", "%R" is "%H:%M", "%r"
// is T_FMT_AMPM). A T_FMT without an hour keeps every clock default.
//   12-hour clock: T_FMT has %I, %l, %r or %p; otherwise 24-hour.
//   Hour leading zero: the hour is %H or %I (yes) or %k or %l (no).
//   Time separator: the single byte between the hour and %M, when it is not
//     a digit, letter or blank; otherwise ":".
//   Designator first: %p or %P stands before the hour.
// AM/PM designators: AM_STR and PM_STR; an empty one keeps "am" / "pm".
//
// The C and POSIX locales (cLocale) give all the defaults.
struct RegionalSettings {
    std::string shortDateFormat = "m/d/yy";
    char dateSeparator = '/';
    char timeSeparator = ':';
    bool hourLeadingZero = false;
    bool twelveHourClock = true;
    bool designatorFirst = false;
    std::string amDesignator = "am";
    std::string pmDesignator = "pm";

    static RegionalSettings fromLocale(const LocaleTimeFormats& formats);

    bool operator==(const RegionalSettings&) const = default;
};

}  // namespace stampwell
