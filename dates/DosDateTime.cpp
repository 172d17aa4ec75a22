#include "dates/DosDateTime.h"

namespace stampwell {

namespace {

constexpr std::int64_t SecondsPerDay = 86400;

// Day numbers (TDate days) of the form's bounds: the first day it holds,
// the first day of the years pack() no longer writes, and the first day
// past the form.
struct Bounds {
    std::int64_t first = dayNumber({1980, 1, 1});
    std::int64_t endWritten = dayNumber({2100, 1, 1});
    std::int64_t end = dayNumber({2108, 1, 1});
};

const Bounds& bounds()
{
    static const Bounds b;
    return b;
}

// Local seconds from 1980-01-01 00:00:00 up to 2107-12-31 23:59:59.
bool inForm(std::int64_t localSeconds)
{
    const Bounds& b = bounds();
    return localSeconds >= (b.first - UnixEpochDay) * SecondsPerDay
        && localSeconds < (b.end - UnixEpochDay) * SecondsPerDay;
}

// A second of the day rounded down to the form's two-second step.
constexpr std::int64_t evenSecond(std::int64_t secondOfDay)
{
    return secondOfDay - secondOfDay % 2;
}

struct Fields {
    int year, month, day, hour, minute, second;
};

Fields unpack(std::uint32_t packed)
{
    const std::uint32_t date = packed >> 16;
    const std::uint32_t time = packed & 0xFFFFu;
    return {static_cast<int>(date >> 9) + 1980, static_cast<int>((date >> 5) & 15), static_cast<int>(date & 31),
            static_cast<int>(time >> 11),       static_cast<int>((time >> 5) & 63), static_cast<int>(time & 31) * 2};
}

}  // namespace

std::uint32_t DosDateTime::fields(int year, int month, int day, int hour, int minute, int second)
{
    const auto date = static_cast<std::uint32_t>(day) | (static_cast<std::uint32_t>(month) << 5)
        | (static_cast<std::uint32_t>(year - 1980) << 9);
    const auto time = (static_cast<std::uint32_t>(second) >> 1) | (static_cast<std::uint32_t>(minute) << 5)
        | (static_cast<std::uint32_t>(hour) << 11);
    return ((date & 0xFFFFu) << 16) | (time & 0xFFFFu);
}

std::uint32_t DosDateTime::pack(TDate value)
{
    SplitDate split;
    if (!splitDate(value, split))
        return 0;
    const CivilDate date = civilDate(split.days);
    // 2100..2107 fit the packed form but are never written.
    if (date.year < 1980 || date.year > 2099)
        return 0;
    const TimeOfDay t = timeOfDay(split.milliseconds);
    return fields(date.year, date.month, date.day, t.hour, t.minute, t.second);
}

TDate DosDateTime::decode(std::uint32_t packed)
{
    const Fields f = unpack(packed);
    const TDate date = encodeDate(f.year, f.month, f.day);
    const TDate time = encodeTime(f.hour, f.minute, f.second, 0);
    return date + time;
}

bool DosDateTime::fromLocalSeconds(std::int64_t localSeconds, std::uint32_t& out)
{
    if (!inForm(localSeconds))
        return false;
    const std::int64_t days = localSeconds / SecondsPerDay;  // not negative here
    const auto secondOfDay = static_cast<int>(localSeconds % SecondsPerDay);
    const CivilDate date = civilDate(days + UnixEpochDay);
    out = fields(date.year, date.month, date.day, secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60);
    return true;
}

bool DosDateTime::toLocalSeconds(std::uint32_t packed, std::int64_t& out)
{
    const Fields f = unpack(packed);
    if (!isValidDate(f.year, f.month, f.day) || f.hour > 23 || f.minute > 59 || f.second > 59)
        return false;
    const std::int64_t days = dayNumber({f.year, f.month, f.day}) - UnixEpochDay;
    out = days * SecondsPerDay + std::int64_t{f.hour} * 3600 + std::int64_t{f.minute} * 60 + f.second;
    return true;
}

// The two below skip the calendar: a day number is a day number whether or
// not it went through year, month and day, and a packed time is a count of
// even seconds. Each does the same floating-point steps as the functions it
// stands for, in the same order, so that the results agree to the bit.

bool DosDateTime::valueOfLocalSeconds(std::int64_t localSeconds, TDate& out)
{
    if (!inForm(localSeconds))
        return false;
    const std::int64_t days = localSeconds / SecondsPerDay;  // not negative here
    const std::int64_t milliseconds = evenSecond(localSeconds % SecondsPerDay) * 1000;
    // decode(): encodeDate(...) + encodeTime(..., 0)
    const auto date = static_cast<TDate>(days + UnixEpochDay);
    const TDate time = static_cast<double>(milliseconds) / static_cast<double>(MillisecondsPerDay);
    out = date + time;
    return true;
}

bool DosDateTime::localSecondsOf(TDate value, std::int64_t& out)
{
    SplitDate split;
    if (!splitDate(value, split))
        return false;
    const Bounds& b = bounds();
    if (split.days < b.first || split.days >= b.endWritten)
        return false;  // pack() writes 1980..2099 only
    out = (split.days - UnixEpochDay) * SecondsPerDay + evenSecond(split.milliseconds / 1000);
    return true;
}

}  // namespace stampwell
