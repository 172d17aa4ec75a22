#pragma once

#include <functional>

class QObject;

namespace stampwell {

// Calls that the window queues for after the event at hand (its first
// read of the file list, a dropped folder): made from the event loop in
// turn, except while a hold lives, when they wait and are queued again, in
// their order, once the last hold is gone. A run holds them, so that no
// handler of the window runs while it works.
class QueuedCalls {
public:
    // The call is dropped when `context` is gone before it is made.
    static void post(QObject* context, std::function<void()> call);

    class Hold {
    public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };
};

}  // namespace stampwell
