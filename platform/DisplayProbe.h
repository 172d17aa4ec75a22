#pragma once

#include <chrono>
#include <string>

namespace stampwell {

// Asks whether a display server that a window could be shown on answers:
// a connection is made, and closed again once the server has answered, or
// once `wait` has passed without an answer (a server that takes the
// connection and never speaks answers no more than one that is not there).
class DisplayProbe {
public:
    // The X server that `display` (a DISPLAY value, ":0") names answers a
    // connection.
    static bool xAnswers(const std::string& display, std::chrono::milliseconds wait);
    // The Wayland compositor listening on the socket at `socketPath`
    // answers a request.
    static bool waylandAnswers(const std::string& socketPath, std::chrono::milliseconds wait);
};

}  // namespace stampwell
