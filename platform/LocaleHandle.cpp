#include "platform/LocaleHandle.h"

namespace stampwell {

LocaleHandle::LocaleHandle(int categoryMask, const char* name) noexcept
    : HandleOwner(::newlocale(categoryMask, name, LocaleKind::none()))
{}

bool LocaleHandle::add(int categoryMask, const char* name) noexcept
{
    // newlocale takes the base into the new locale only where one is made.
    const locale_t combined = ::newlocale(categoryMask, name, get());
    if (!combined)
        return false;
    (void)release();
    reset(combined);
    return true;
}

}  // namespace stampwell
