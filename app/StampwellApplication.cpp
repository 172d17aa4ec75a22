#include "app/StampwellApplication.h"

#include <exception>

#include "navigation/UiGuard.h"

namespace stampwell {

StampwellApplication::StampwellApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Stampwell"));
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
