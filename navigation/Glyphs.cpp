#include "navigation/Glyphs.h"

#include <QApplication>
#include <QStyle>

namespace stampwell {

namespace {

QIcon themed(const char* name, QStyle::StandardPixmap fallback)
{
    return QIcon::fromTheme(QString::fromLatin1(name), QApplication::style()->standardIcon(fallback));
}

}  // namespace

QIcon Glyphs::drive(DriveType type)
{
    switch (type) {
    case DriveType::Removable: return themed("drive-removable-media", QStyle::SP_DriveFDIcon);
    case DriveType::Network: return themed("folder-remote", QStyle::SP_DriveNetIcon);
    case DriveType::CdRom: return themed("drive-optical", QStyle::SP_DriveCDIcon);
    case DriveType::RamDisk: return themed("media-flash", QStyle::SP_DriveHDIcon);
    case DriveType::Fixed: break;
    }
    return themed("drive-harddisk", QStyle::SP_DriveHDIcon);
}

QIcon Glyphs::openFolder() { return themed("folder-open", QStyle::SP_DirOpenIcon); }
QIcon Glyphs::closedFolder() { return themed("folder", QStyle::SP_DirClosedIcon); }
QIcon Glyphs::currentFolder() { return themed("folder-open", QStyle::SP_DirOpenIcon); }
QIcon Glyphs::file() { return themed("text-x-generic", QStyle::SP_FileIcon); }
QIcon Glyphs::executable() { return themed("application-x-executable", QStyle::SP_ComputerIcon); }

}  // namespace stampwell
