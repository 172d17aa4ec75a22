#pragma once

#include "platform/Platform.h"

namespace stampwell {

// The date and time formats of the user's LC_TIME locale (LC_ALL, else
// LC_TIME, else LANG). The C and POSIX locales, their ".codeset" variants
// such as C.UTF-8, and a locale that cannot be loaded all count as the C
// locale.
class LocaleReader {
public:
    static LocaleTimeFormats read();
};

}  // namespace stampwell
