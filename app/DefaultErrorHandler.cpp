#include "app/DefaultErrorHandler.h"

#include <QApplication>
#include <QMessageBox>

#include "app/MessageText.h"

namespace stampwell {

void DefaultErrorHandler::show(const std::string& message)
{
    const std::string text = MessageText::forErrorBox(message);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Stampwell"),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace stampwell
