#pragma once

#include <QIcon>

#include "platform/Drives.h"

namespace stampwell {

// The glyphs of the drive picker, folder list and file list: the desktop's
// icon theme, with Qt's standard icons where the theme has none.
class Glyphs {
public:
    static QIcon drive(DriveType type);
    static QIcon openFolder();
    static QIcon closedFolder();
    static QIcon currentFolder();
    static QIcon file();
    static QIcon executable();
};

}  // namespace stampwell
