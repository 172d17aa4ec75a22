#include "app/KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

namespace stampwell {

namespace {

// The widget a key press goes to first: the open pop-up's focus, else the
// keyboard grabber, else the focused control. A key the receiver ignores
// travels on to its parents; only this first delivery counts.
QWidget* keyTarget()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    if (QWidget* grabber = QWidget::keyboardGrabber())
        return grabber;
    return QApplication::focusWidget();
}

}  // namespace

KeyPreview::KeyPreview(QWidget* window, Handler onKeyDown)
    : QObject(window), window_(window), onKeyDown_(std::move(onKeyDown))
{
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview()
{
    qApp->removeEventFilter(this);
}

bool KeyPreview::belongsToWindow(const QWidget* widget) const
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w == window_)
            return true;
        // A control's drop-down list is part of the window; a menu, a
        // message box or another window is not.
        if (w->isWindow() && (w->windowType() != Qt::Popup || qobject_cast<const QMenu*>(w)))
            return false;
    }
    return false;
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget == keyTarget() && belongsToWindow(widget)) {
            const auto* key = static_cast<QKeyEvent*>(event);
            onKeyDown_(key->key(), key->modifiers());
        }
    }
    return false;
}

}  // namespace stampwell
