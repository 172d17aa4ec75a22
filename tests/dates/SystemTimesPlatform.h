#pragma once

#include "support/RefusingPlatform.h"

namespace stampwell::test {

// A platform whose file times, time zone and locale are the real ones
// (FileTimes, LocalTimeZone, LocaleReader); everything else is refused.
// Tests derive from it to inject failures.
class SystemTimesPlatform : public RefusingPlatform {
public:
    int readLastWrite(const std::string& name, FileTime& out) override;
    int writeLastWrite(const std::string& name, const FileTime& time) override;
    LastWriteMove moveLastWrite(const std::string& name, const LastWriteNext& next) override;
    std::int64_t utcToLocal(std::int64_t utcSeconds) override;
    std::int64_t localToUtc(std::int64_t localSeconds) override;
    std::int64_t localToUtc(std::int64_t localSeconds, std::int64_t preferredOffset) override;
    LocaleTimeFormats localeTimeFormats() override;
};

}  // namespace stampwell::test
