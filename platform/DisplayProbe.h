#pragma once

#include <string>

namespace stampwell {

// Asks whether a display server that a window could be shown on answers:
// a connection is made and closed again at once.
class DisplayProbe {
public:
    // The X server that `display` (a DISPLAY value, ":0") names accepts a
    // connection.
    static bool xAnswers(const std::string& display);
    // The Wayland compositor listening on the socket at `socketPath`
    // accepts a connection.
    static bool waylandAnswers(const std::string& socketPath);
};

}  // namespace stampwell
