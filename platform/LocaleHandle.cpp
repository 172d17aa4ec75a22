#include "platform/LocaleHandle.h"

#include <utility>

namespace stampwell {

LocaleHandle::LocaleHandle(int categoryMask, const char* name) noexcept
    : locale_(::newlocale(categoryMask, name, static_cast<locale_t>(nullptr)))
{}

LocaleHandle& LocaleHandle::operator=(LocaleHandle&& other) noexcept
{
    if (this != &other) {
        reset();
        locale_ = other.release();
    }
    return *this;
}

bool LocaleHandle::add(int categoryMask, const char* name) noexcept
{
    // The base goes into the new locale only where one is made.
    locale_t combined = ::newlocale(categoryMask, name, locale_);
    if (!combined)
        return false;
    locale_ = combined;
    return true;
}

locale_t LocaleHandle::release() noexcept
{
    return std::exchange(locale_, static_cast<locale_t>(nullptr));
}

void LocaleHandle::reset() noexcept
{
    if (locale_)
        ::freelocale(release());
}

}  // namespace stampwell
