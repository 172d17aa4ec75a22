#include "platform/LocalTimeZone.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <limits>

namespace stampwell {

namespace {

std::int64_t offsetFromLibrary(std::int64_t utcSeconds)
{
    if (utcSeconds < std::numeric_limits<time_t>::min() || utcSeconds > std::numeric_limits<time_t>::max())
        return 0;
    const auto t = static_cast<time_t>(utcSeconds);
    struct tm parts {};
    if (!localtime_r(&t, &parts))
        return 0;
    return parts.tm_gmtoff;
}

std::int64_t localToUtcWith(std::int64_t localSeconds, const std::int64_t* preferredOffset);

// Holds on this thread (see LocalTimeZone::hold).
thread_local int heldDepth = 0;

// While the zone is held, the offsets asked for are remembered by their
// exact second: the files of a run often share their times (dated together,
// by this program or by a copy), and the C library takes some hundreds of
// instructions a call, two calls a file in the "Add" mode. Every answer is
// still the library's own; the outermost hold forgets them all.
struct KnownOffset {
    std::int64_t utc = 0;
    std::int64_t offset = 0;
    bool known = false;
};
constexpr int KnownOffsetBits = 4;
thread_local KnownOffset knownOffsets[std::size_t{1} << KnownOffsetBits];

std::int64_t offsetWithoutReload(std::int64_t utcSeconds)
{
    if (heldDepth == 0)
        return offsetFromLibrary(utcSeconds);
    // Times a run writes are even seconds: a multiplying hash spreads them.
    const std::uint64_t hash = static_cast<std::uint64_t>(utcSeconds) * 0x9E3779B97F4A7C15ULL;
    KnownOffset& known = knownOffsets[hash >> (64 - KnownOffsetBits)];
    if (!known.known || known.utc != utcSeconds)
        known = KnownOffset{utcSeconds, offsetFromLibrary(utcSeconds), true};
    return known.offset;
}

// The zone as it is now. Without TZ the C library looks at /etc/localtime
// (a stat) at every tzset, which a run over many files would do twice a
// file: then it is looked at again once a second has passed. A change of TZ
// itself is seen at once, except while the zone is held. Each thread keeps
// its own clock of it: a run's pass works on a thread of its own.
void lookUpZone()
{
    static thread_local bool hadTz = true;
    static thread_local timespec last{};
    if (std::getenv("TZ")) {
        hadTz = true;
        tzset();
        return;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    if (hadTz || now.tv_sec - last.tv_sec >= 2 || (now.tv_sec - last.tv_sec == 1 && now.tv_nsec >= last.tv_nsec)) {
        hadTz = false;
        last = now;
        tzset();
    }
}

void reloadZone()
{
    if (heldDepth == 0)
        lookUpZone();
}

}  // namespace

void LocalTimeZone::hold()
{
    if (heldDepth++ == 0) {
        lookUpZone();
        for (KnownOffset& known : knownOffsets)
            known.known = false;
    }
}

void LocalTimeZone::release()
{
    if (heldDepth > 0)
        --heldDepth;
}

std::int64_t LocalTimeZone::offsetAt(std::int64_t utcSeconds)
{
    reloadZone();
    return offsetWithoutReload(utcSeconds);
}

std::int64_t LocalTimeZone::utcToLocal(std::int64_t utcSeconds)
{
    return utcSeconds + offsetAt(utcSeconds);
}

std::int64_t LocalTimeZone::localToUtc(std::int64_t localSeconds)
{
    return localToUtcWith(localSeconds, nullptr);
}

std::int64_t LocalTimeZone::localToUtc(std::int64_t localSeconds, std::int64_t preferredOffset)
{
    return localToUtcWith(localSeconds, &preferredOffset);
}

namespace {

std::int64_t localToUtcWith(std::int64_t localSeconds, const std::int64_t* preferredOffset)
{
    reloadZone();
    // The occurrence with the offset the time came from, where there is one.
    if (preferredOffset && offsetWithoutReload(localSeconds - *preferredOffset) == *preferredOffset)
        return localSeconds - *preferredOffset;
    // Offsets lie within a day of UTC, so the offsets in force a day either
    // side of the wall-clock value, taken as an instant, include every offset
    // that could apply to it.
    constexpr std::int64_t day = 86400;
    const std::int64_t candidates[3] = {offsetWithoutReload(localSeconds - day), offsetWithoutReload(localSeconds),
                                        offsetWithoutReload(localSeconds + day)};
    bool found = false;
    std::int64_t best = 0;
    for (const std::int64_t offset : candidates) {
        const std::int64_t utc = localSeconds - offset;
        if (offsetWithoutReload(utc) != offset)
            continue;
        if (!found || utc < best)  // a repeated time takes its first occurrence
            best = utc;
        found = true;
    }
    if (found)
        return best;
    // In a gap: the offset in force before it, which is the one at the
    // earliest instant the time could stand for.
    const std::int64_t largest = *std::max_element(std::begin(candidates), std::end(candidates));
    return localSeconds - offsetWithoutReload(localSeconds - largest);
}

}  // namespace

}  // namespace stampwell
