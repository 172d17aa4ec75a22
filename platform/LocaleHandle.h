#pragma once

#include "platform/HandleOwner.h"

#include <locale.h>

namespace stampwell {

// A locale object (newlocale); none is a null one.
struct LocaleKind {
    using Handle = locale_t;
    static constexpr locale_t none() noexcept { return static_cast<locale_t>(nullptr); }
    static bool owns(locale_t locale) noexcept { return locale != none(); }
    static int free(locale_t locale) noexcept
    {
        ::freelocale(locale);
        return 0;
    }
};

// Owns one locale object.
class LocaleHandle : public HandleOwner<LocaleKind> {
public:
    LocaleHandle() noexcept = default;
    // The categories `categoryMask` (LC_TIME_MASK, ...) of the locale
    // `name`, "" meaning the user's from the environment; owns nothing when
    // that locale cannot be loaded.
    LocaleHandle(int categoryMask, const char* name) noexcept;

    // Takes the categories `categoryMask` of the locale `name` into the one
    // owned (newlocale with it as the base). False when that locale cannot
    // be loaded; the one owned then stays as it was.
    [[nodiscard]] bool add(int categoryMask, const char* name) noexcept;
};

}  // namespace stampwell
