#pragma once

#include <QIcon>

namespace stampwell {

// The program's own icon, built into the executable in every size that the
// desktop installs, so the window shows it wherever the program runs.
class WindowIcon {
public:
    static QIcon load();
};

}  // namespace stampwell
