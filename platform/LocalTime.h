#pragma once

#include <cstdint>

namespace stampwell {

// Conversions between UTC and the user's local time.
class LocalTime {
public:
    virtual ~LocalTime() = default;

    // Local wall-clock seconds (counted as if they were UTC) for a UTC
    // instant, with the offset in force at that instant.
    [[nodiscard]] virtual std::int64_t utcToLocal(std::int64_t utcSeconds) = 0;
    // The UTC instant for a local wall-clock time, with the offset in force
    // at that moment. A time that repeats takes its first occurrence; a time
    // in a daylight-saving gap is read with the offset before the gap.
    [[nodiscard]] virtual std::int64_t localToUtc(std::int64_t localSeconds) = 0;
    // The same, for a local time known to come from an instant with the
    // offset preferredOffset (seconds east of UTC): a time that repeats takes
    // the occurrence with that offset where it is one of the two. A platform
    // without time zones may ignore the preference.
    [[nodiscard]] virtual std::int64_t localToUtc(std::int64_t localSeconds, std::int64_t preferredOffset)
    {
        (void)preferredOffset;
        return localToUtc(localSeconds);
    }
    // Between these two, the conversions above use the time zone as it was
    // at the first: a run over many files converts every file in one zone,
    // and its setting is looked up once, not twice a file. Calls nest; take
    // them through ZoneHold. The default (a platform whose zone never
    // changes) does nothing.
    virtual void holdTimeZone() {}
    virtual void releaseTimeZone() {}
};

}  // namespace stampwell
