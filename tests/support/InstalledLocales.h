#pragma once

#include "platform/LocaleHandle.h"

#include <cstdio>
#include <string>
#include <vector>

namespace stampwell::test {

// Whether a locale can be loaded here (most come from the Debian package
// locales-all), so that a test can skip instead of failing.
inline bool localeInstalled(const std::string& name)
{
    return LocaleHandle(LC_ALL_MASK, name.c_str()).valid();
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
