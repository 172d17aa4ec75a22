/*
 * Builds one QIcon from each stampwell-*.png in the :/icons resource folder; without a match the
 * icon stays null.
 */
#include "data/WindowIcon.h"

#include <QDir>

namespace stampwell {

QIcon WindowIcon::load()
{
    QIcon icon;
    const QDir images(QStringLiteral(":/icons"));
    for (const QString& name : images.entryList({QStringLiteral("stampwell-*.png")}, QDir::Files))
        icon.addFile(images.filePath(name));
    return icon;
}

}  // namespace stampwell
