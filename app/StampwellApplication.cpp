#include "app/StampwellApplication.h"

#include <exception>

#include "app/StampwellStyle.h"
#include "data/WindowIcon.h"
#include "navigation/UiGuard.h"

namespace stampwell {

StampwellApplication::StampwellApplication(int& argc, char** argv) : ToolkitStart(argc, argv), QApplication(argc, argv)
{
    ToolkitStart::release();
    // The class part of the window's WM_CLASS, which task bars group by and
    // match with the desktop entry's StartupWMClass.
    setApplicationName(QStringLiteral("Stampwell"));
    setStyle(new StampwellStyle);
    setDesktopFileName(QStringLiteral(STAMPWELL_APP_ID));
    setWindowIcon(WindowIcon::load());
}

bool StampwellApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        UiGuard::report(e.what());
    } catch (...) {
        UiGuard::report("Unknown error");
    }
    return false;
}

}  // namespace stampwell
