#pragma once

#include <cstdint>

namespace stampwell {

// A date and time as the program handles it everywhere: days since
// 30 December 1899 00:00 local time. The integer part is the Gregorian date,
// the fraction the time of day (0.5 is noon).
using TDate = double;

constexpr std::int64_t MillisecondsPerDay = 86400000;

// Days between 30 December 1899 and 1 January 1970.
constexpr std::int64_t UnixEpochDay = 25569;

struct CivilDate {
    int year = 1899;
    int month = 12;
    int day = 30;
};

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// A TDate cut into whole days and the milliseconds of the day.
struct SplitDate {
    std::int64_t days = 0;          // counted from 30 December 1899
    std::int32_t milliseconds = 0;  // 0 .. 86399999
};

bool isLeapYear(int year);
// 0 for a month outside 1..12.
int daysInMonth(int year, int month);
// Year 1..9999, month 1..12, day within the month.
bool isValidDate(int year, int month, int day);

// Day number (from 30 December 1899) of any proleptic Gregorian date, and back.
std::int64_t dayNumber(const CivilDate& date);
CivilDate civilDate(std::int64_t dayNumber);

// Multiplies by 86400000 and rounds to the nearest millisecond, ties to even.
// The day is the floor of the millisecond count, so the time of day is never
// negative. False for a value that is not finite or far outside the calendar.
bool splitDate(TDate value, SplitDate& out);

TimeOfDay timeOfDay(std::int32_t milliseconds);

// Both raise std::runtime_error with the texts the user sees:
// "Invalid argument to date encode" / "Invalid argument to time encode".
TDate encodeDate(int year, int month, int day);
TDate encodeTime(int hour, int minute, int second, int millisecond = 0);

extern const char* const DateEncodeError;
extern const char* const TimeEncodeError;

}  // namespace stampwell
