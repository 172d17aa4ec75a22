#pragma once

#include "platform/LocaleHandle.h"

#include <cstdio>
#include <langinfo.h>
#include <string>
#include <vector>

namespace stampwell::test {

// Whether a locale can be loaded here (most come from the Debian package
// locales-all), so that a test can skip instead of failing.
inline bool localeInstalled(const std::string& name)
{
    return LocaleHandle(LC_ALL_MASK, name.c_str()).valid();
}

// Whether a locale writes its times with the 24-hour clock (T_FMT "%T",
// "%H:%M:%S"). Locales change their forms between glibc versions: 2.41
// gave el_GR the 24-hour clock, where 2.36 had "%r" (12 hours, "μμ").
inline bool localeUses24HourTime(const std::string& name)
{
    const LocaleHandle locale(LC_TIME_MASK, name.c_str());
    if (!locale)
        return false;
    const std::string format = ::nl_langinfo_l(T_FMT, locale.get());
    return format == "%T" || format == "%H:%M:%S";
}

// Every locale `locale -a` names.
inline std::vector<std::string> installedLocales()
{
    std::vector<std::string> names;
    FILE* pipe = ::popen("locale -a 2>/dev/null", "r");
    if (!pipe)
        return names;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string name(line);
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
            name.pop_back();
        if (!name.empty())
            names.push_back(name);
    }
    (void)::pclose(pipe);
    return names;
}

}  // namespace stampwell::test
