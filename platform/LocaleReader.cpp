#include "platform/LocaleReader.h"

#include <cstdlib>
#include <langinfo.h>
#include <locale.h>
#include <string>

namespace stampwell {

namespace {

bool isCName(const std::string& name)
{
    if (name.empty() || name == "C" || name == "POSIX")
        return true;
    return name.rfind("C.", 0) == 0 || name.rfind("POSIX.", 0) == 0;
}

#ifndef _NL_LOCALE_NAME
// The name the locale was loaded under, by the usual precedence.
std::string requestedName()
{
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return "C";
}
#endif

std::string text(nl_item item, locale_t locale)
{
    const char* value = nl_langinfo_l(item, locale);
    return value ? value : "";
}

}  // namespace

LocaleTimeFormats LocaleReader::read()
{
    LocaleTimeFormats formats;
    locale_t locale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (!locale)
        return formats;  // cLocale stays set

#ifdef _NL_LOCALE_NAME
    const std::string name = text(_NL_LOCALE_NAME(LC_TIME), locale);
#else
    const std::string name = requestedName();
#endif
    formats.cLocale = isCName(name);
    formats.dateFormat = text(D_FMT, locale);
    formats.timeFormat = text(T_FMT, locale);
    formats.timeFormatAmPm = text(T_FMT_AMPM, locale);
    formats.am = text(AM_STR, locale);
    formats.pm = text(PM_STR, locale);
    freelocale(locale);
    return formats;
}

}  // namespace stampwell
