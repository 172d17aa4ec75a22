#pragma once

#include "platform/LocalTime.h"

namespace stampwell::test {

// The real time zone (LocalTimeZone). Tests derive from it to inject failures.
class SystemLocalTime : public LocalTime {
public:
    std::int64_t utcToLocal(std::int64_t utcSeconds) override;
    std::int64_t localToUtc(std::int64_t localSeconds) override;
    std::int64_t localToUtc(std::int64_t localSeconds, std::int64_t preferredOffset) override;
};

}  // namespace stampwell::test
