#include "app/DefaultErrorHandler.h"

#include <QApplication>
#include <QMessageBox>

#include "app/MessageText.h"
#include "navigation/DisplayText.h"

namespace stampwell {

void DefaultErrorHandler::show(const std::string& message)
{
    const std::string text = MessageText::forErrorBox(message);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Stampwell"), DisplayText::fromBytes(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace stampwell
