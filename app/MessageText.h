#pragma once

#include <string>

namespace stampwell {

class MessageText {
public:
    // The text an error box shows: one "." appended when the last
    // character's code is above that of "." (46).
    static std::string forErrorBox(const std::string& message);
};

}  // namespace stampwell
