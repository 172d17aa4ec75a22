#pragma once

#include <exception>
#include <functional>
#include <string>

namespace stampwell {

// Errors must not leave a slot or an event handler into Qt's event loop.
// Every entry point from the toolkit runs its work through UiGuard::run, which
// hands an escaping error to the application's default error handler.
class UiGuard {
public:
    using Handler = std::function<void(const std::string& message)>;

    static void setHandler(Handler handler);
    static void report(const std::string& message);

    template <typename Fn>
    static void run(Fn&& fn)
    {
        try {
            fn();
        } catch (const std::exception& e) {
            report(e.what());
        }
    }
};

}  // namespace stampwell
