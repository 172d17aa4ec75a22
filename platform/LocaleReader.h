#pragma once

#include "platform/LocaleFormats.h"

#include <string>

namespace stampwell {

// The date and time formats of the user's LC_TIME locale (LC_ALL, else
// LC_TIME, else LANG). The C and POSIX locales, their ".codeset" variants
// such as C.UTF-8, and a locale that cannot be loaded all count as the C
// locale.
//
// The texts are given in UTF-8, whatever the locale's own character set
// (el_GR is ISO-8859-7, zh_HK BIG5-HKSCS, ...), because the window shows
// them as UTF-8 and the date text is read back in the same form. A text
// that cannot be converted is given as empty, so its default applies.
class LocaleReader {
public:
    static LocaleTimeFormats read();

    // Bytes in the character set `codeset` (a name iconv knows, as
    // nl_langinfo(CODESET) gives it) converted to UTF-8. False, with `out`
    // empty, when the set is unknown or the bytes are not valid in it.
    [[nodiscard]] static bool toUtf8(const std::string& bytes, const std::string& codeset, std::string& out);

    // True for "C", "POSIX", their ".codeset" variants and "" (no locale).
    static bool isCLocaleName(const std::string& name);

    // The name under which the C library loads the collation (LC_COLLATE) of
    // the locale named, "" meaning the user's (LC_ALL, else LC_COLLATE, else
    // LANG); empty when that locale is not installed.
    static std::string collationLocaleName(const std::string& requested);
};

}  // namespace stampwell
