#pragma once

#include "platform/Platform.h"

namespace stampwell {

// Holds the platform's time zone for as long as it lives (see
// Platform::holdTimeZone): a run's conversions all use one zone.
class ZoneHold {
public:
    explicit ZoneHold(Platform& platform) : platform_(platform) { platform_.holdTimeZone(); }
    ~ZoneHold() { platform_.releaseTimeZone(); }
    ZoneHold(const ZoneHold&) = delete;
    ZoneHold& operator=(const ZoneHold&) = delete;

private:
    Platform& platform_;
};

}  // namespace stampwell
