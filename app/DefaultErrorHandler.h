#pragma once

#include <string>

class QWidget;

namespace stampwell {

// Shows an error that no handler caught: a modal box captioned with the
// program's title, stop icon, one OK button. The program then goes on.
class DefaultErrorHandler {
public:
    static void show(const std::string& message);
    // Writes the error as one line on standard error instead, for when no
    // one may be there to answer a box: the program ends at a signal.
    static void print(const std::string& message);
};

}  // namespace stampwell
