#pragma once

#include <csignal>

namespace stampwell {

// Holds the signals that ask the program to end (SIGTERM from log-off or
// kill, SIGINT, SIGHUP, SIGQUIT) for the object's lifetime: one that comes
// meanwhile is delivered, with its usual effect, when the object goes. The
// calling thread holds them itself; one sent to the process and taken by
// another thread (the toolkit has several) is passed on to it. Signals the
// program ignores or handles itself are left to that.
class EndSignals {
public:
    EndSignals();
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

private:
    static constexpr int Count = 4;
    sigset_t before_;
    bool held_ = false;
    bool passedOn_[Count] = {};
};

}  // namespace stampwell
