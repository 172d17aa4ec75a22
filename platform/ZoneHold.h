#pragma once

#include "platform/LocalTime.h"

namespace stampwell {

// Holds the platform's time zone for as long as it lives (see
// LocalTime::holdTimeZone): a run's conversions all use one zone.
class ZoneHold {
public:
    explicit ZoneHold(LocalTime& platform) : platform_(platform) { platform_.holdTimeZone(); }
    ~ZoneHold() { platform_.releaseTimeZone(); }
    ZoneHold(const ZoneHold&) = delete;
    ZoneHold& operator=(const ZoneHold&) = delete;

private:
    LocalTime& platform_;
};

}  // namespace stampwell
