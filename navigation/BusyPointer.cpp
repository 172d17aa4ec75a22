/*
 * Pushes a busy cursor onto the application's override stack and pops it on destruction, so nested
 * instances unwind in pairs.
 */
#include "navigation/BusyPointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace stampwell {

BusyPointer::BusyPointer()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
}

BusyPointer::~BusyPointer()
{
    QGuiApplication::restoreOverrideCursor();
}

}  // namespace stampwell
