#pragma once

#include <QString>

#include <string_view>

namespace stampwell {

// How the window shows the bytes of a name, a path or a message: read as
// UTF-8, each byte that starts no valid sequence shown as U+FFFD. Every
// widget shows bytes this one way, so a name reads the same in every list.
class DisplayText {
public:
    static QString fromBytes(std::string_view bytes);
};

}  // namespace stampwell
