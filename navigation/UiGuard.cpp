/*
 * Keeps one handler for the whole process; report passes it the message, or drops the message when
 * none is set.
 */
#include "navigation/UiGuard.h"

#include <utility>

namespace stampwell {

namespace {
UiGuard::Handler& handler()
{
    static UiGuard::Handler h;
    return h;
}
}  // namespace

void UiGuard::setHandler(Handler h)
{
    handler() = std::move(h);
}

void UiGuard::report(const std::string& message)
{
    if (handler())
        handler()(message);
}

}  // namespace stampwell
