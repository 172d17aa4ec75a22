#pragma once

namespace stampwell {

// Shows the busy pointer while it lives and gives back the pointer shape in
// force before, on every way out.
class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace stampwell
