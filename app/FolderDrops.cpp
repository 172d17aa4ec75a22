#include "app/FolderDrops.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "navigation/QueuedCalls.h"

namespace stampwell {

namespace {

// Nothing is copied or moved, only looked at; a drop taken as a move would
// let the source remove what it gave.
bool takeAsCopyOrLink(QDropEvent* event)
{
    for (const Qt::DropAction action : {Qt::CopyAction, Qt::LinkAction})
        if (event->possibleActions() & action) {
            event->setDropAction(action);
            event->accept();
            return true;
        }
    return false;
}

}  // namespace

FolderDrops::FolderDrops(QWidget* window, std::function<void(const std::string&)> dropped)
    : QObject(window), dropped_(std::move(dropped))
{
    // A drop goes to the control under the pointer, or to the first one
    // above it that takes drops: the window, unless that control takes text.
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    for (QWidget* child : window->findChildren<QWidget*>())
        if (child->acceptDrops())
            child->installEventFilter(this);
}

std::optional<std::string> FolderDrops::localPath(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return std::nullopt;
    const QList<QUrl> urls = data->urls();
    if (urls.isEmpty())
        return std::nullopt;
    return localPath(urls.first());
}

std::optional<std::string> FolderDrops::localPath(const QUrl& url)
{
    // A file of another machine is no folder here.
    if (url.scheme() != QLatin1String("file") || !(url.host().isEmpty() || url.host() == QLatin1String("localhost")))
        return std::nullopt;
    const QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (path.isEmpty())
        return std::nullopt;
    return path.toStdString();
}

std::optional<std::string> FolderDrops::localPath(const std::string& address)
{
    // Bytes an address should not hold raw are encoded first, so that each
    // comes back as it was, whatever the text encoding.
    static const char hex[] = "0123456789ABCDEF";
    QByteArray encoded;
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte >= 0x7f) {
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0xf];
        } else {
            encoded += c;
        }
    }
    return localPath(QUrl::fromEncoded(encoded));
}

bool FolderDrops::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!localPath(drag->mimeData()))
            break;
        if (!takeAsCopyOrLink(drag))
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const std::optional<std::string> path = localPath(drop->mimeData());
        if (!path)
            break;
        if (takeAsCopyOrLink(drop)) {
            // The source waits for the drop's answer: the folder is entered
            // (and an error shown) once it has it.
            QueuedCalls::post(this, [this, p = *path] { dropped_(p); });
        }
        return true;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace stampwell
