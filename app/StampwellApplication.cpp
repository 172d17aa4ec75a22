#include "app/StampwellApplication.h"

#include <exception>

#include "app/StampwellStyle.h"
#include "navigation/UiGuard.h"

namespace stampwell {

StampwellApplication::StampwellApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Stampwell"));
    setStyle(new StampwellStyle);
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
