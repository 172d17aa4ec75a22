#pragma once

#include <csignal>
#include <string>

namespace stampwell::test {

// Catches one signal for the object's lifetime and notes, at the moment it
// is delivered, whether two bare names of the current folder exist. One
// watch at a time.
class SignalWatch {
public:
    explicit SignalWatch(int signal);
    ~SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    // The names to look for when the signal comes.
    void lookFor(const std::string& first, const std::string& second);

    bool delivered() const;
    bool firstExisted() const;
    bool secondExisted() const;

private:
    int signal_;
    struct sigaction previous_ {};
};

}  // namespace stampwell::test
