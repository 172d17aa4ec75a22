#pragma once

#include <string>

class QWidget;

namespace stampwell {

// Shows an error that no handler caught: a modal box captioned with the
// program's title, stop icon, one OK button. The program then goes on.
class DefaultErrorHandler {
public:
    static void show(const std::string& message);
};

}  // namespace stampwell
