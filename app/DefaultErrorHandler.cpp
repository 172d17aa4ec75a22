/*
 * Reports an error either in a message box, which waits for the user, or as a single flushed line
 * on standard error.
 */
#include "app/DefaultErrorHandler.h"

#include <QApplication>
#include <QMessageBox>
#include <algorithm>
#include <cstdio>

#include "app/MessageText.h"
#include "navigation/DisplayText.h"

namespace stampwell {

void DefaultErrorHandler::show(const std::string& message)
{
    const std::string text = MessageText::forErrorBox(message);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Stampwell"), DisplayText::fromBytes(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    // Runs its own event loop and returns only when the box is closed.
    box.exec();
}

void DefaultErrorHandler::print(const std::string& message)
{
    std::string line = message;
    // Line breaks become spaces, so a message of several lines stays one line.
    std::replace(line.begin(), line.end(), '\n', ' ');
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace stampwell
