#pragma once

#include <string>

namespace stampwell {

// The raw date and time formats of the user's locale (LC_TIME), as strftime
// patterns. cLocale is set for the C and POSIX locales.
// Each text starts empty ({}): a designated initialiser names only what it
// sets, and GCC does not warn of the fields it leaves out.
struct LocaleTimeFormats {
    bool cLocale = true;
    std::string dateFormat{};      // D_FMT
    std::string timeFormat{};      // T_FMT
    std::string timeFormatAmPm{};  // T_FMT_AMPM
    std::string am{};              // AM_STR
    std::string pm{};              // PM_STR
};

// The user's regional date and time formats.
class LocaleFormats {
public:
    virtual ~LocaleFormats() = default;

    [[nodiscard]] virtual LocaleTimeFormats localeTimeFormats() = 0;
};

}  // namespace stampwell
