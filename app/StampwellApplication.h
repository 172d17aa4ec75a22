#pragma once

#include <QApplication>

#include "app/ToolkitStart.h"

namespace stampwell {

// The application object. Any error that escapes an event handler is caught
// where the event is dispatched and shown by the default error handler.
// ToolkitStart comes first, so that it is there while the toolkit starts.
class StampwellApplication : private ToolkitStart, public QApplication {
public:
    StampwellApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace stampwell
