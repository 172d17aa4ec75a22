#include "navigation/Glyphs.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>

#include <map>
#include <string>
#include <utility>

namespace stampwell {

namespace {

// Each glyph is looked up once per application: a style's standard icon is
// read from its image files every time it is asked for, and the lists ask
// on every change of folder. The icons live as long as the application,
// never longer, since an icon must not outlive it.
class GlyphCache : public QObject {
public:
    using QObject::QObject;
    std::map<std::pair<std::string, int>, QIcon> icons;
};

QIcon themed(const char* name, QStyle::StandardPixmap fallback)
{
    static QPointer<GlyphCache> cache;
    if (!cache)
        cache = new GlyphCache(QCoreApplication::instance());
    QIcon& icon = cache->icons[{name, static_cast<int>(fallback)}];
    if (icon.isNull()) {
        const QString themeName = QString::fromLatin1(name);
        icon = QIcon::hasThemeIcon(themeName) ? QIcon::fromTheme(themeName)
                                              : QApplication::style()->standardIcon(fallback);
    }
    return icon;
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

QIcon Glyphs::openFolder()
{
    return themed("folder-open", QStyle::SP_DirOpenIcon);
}
QIcon Glyphs::closedFolder()
{
    return themed("folder", QStyle::SP_DirClosedIcon);
}
QIcon Glyphs::currentFolder()
{
    return themed("folder-open", QStyle::SP_DirOpenIcon);
}
QIcon Glyphs::file()
{
    return themed("text-x-generic", QStyle::SP_FileIcon);
}
QIcon Glyphs::executable()
{
    return themed("application-x-executable", QStyle::SP_ComputerIcon);
}

}  // namespace stampwell
