#pragma once

#include "platform/LocaleFormats.h"

#include <string>

namespace stampwell {

// The user's date and time conventions as the date text and its parse use
// them. Each member starts at the value used when the setting cannot be read.
//
// fromLocale() derives them from the locale's LC_TIME formats, given in
// UTF-8.
//
// Short date format and date separator, from D_FMT ("%D" counts as
// "%m/%d/%y", "%F" as "%Y-%m-%d"). The short date is always numeric, so that
// it reads the same to every user and reads back to the same date:
// - Fields, in the order D_FMT first names each of them; later repeats and
//   every other conversion (weekday, era name, time zone, ...) are left out,
//   as are all literals. glibc flags and the E and O modifiers do not change
//   the field:
//     day:   %d -> dd; %e, %-d -> d
//     month: %m -> mm; %-m -> m; a month name (%b, %h, %B) -> mm when the
//            day is written with two digits, else m
//     year:  %Y, or %C directly followed by %y -> yyyy; %y alone -> yy
//   So "%Y.%d.%m" gives "yyyy/dd/mm" and "%d. %b %Y" gives "dd/mm/yyyy".
// - Separator: the literal between the first and second field, else the
//   one between the second and third, when it is one of "." "-" "/" with
//   nothing but blanks around it: "%d. %m. %y" gives ".", "%d/%m-%Y" gives
//   "/". Where neither is (a blank, "年", ", ", ".eko "), "/": so
//   "%Y年%m月%d日" gives "yyyy/mm/dd" with "/".
// - A D_FMT without all three of day, month and year leaves both at "m/d/yy"
//   and "/".
// The stored format writes "/" where the separator goes; the separator
// itself is kept apart.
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
