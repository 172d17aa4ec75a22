#pragma once

#include <QApplication>

namespace stampwell {

// The application object. Any error that escapes an event handler is caught
// where the event is dispatched and shown by the default error handler.
class StampwellApplication : public QApplication {
public:
    StampwellApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace stampwell
