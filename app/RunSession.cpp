/*
 * Runs work on a second thread while the window's thread stays in an event loop, where a filter
 * over the whole application drops input and puts off closing. The constructor sets up the filter,
 * the busy pointer and the progress timer; perform() starts the worker and the loop; the
 * destructor undoes the setup and then passes on a close request that came meanwhile. Both threads
 * share the progress object, which the work is handed and the timer's handler reads. The timer
 * needs a running event loop, so progress shows during perform().
 */
#include "app/RunSession.h"

#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLocale>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QWidget>
#include <QWindow>
#include <exception>
#include <thread>

namespace stampwell {

namespace {

// What the user does with the keyboard, the pointer or a drag: none of it
// reaches a control during a run.
bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    case QEvent::Gesture: return true;
    default: return false;
    }
}

QString stepName(RunProgress::Step step)
{
    return step == RunProgress::Step::Dates ? QStringLiteral("Dates") : QStringLiteral("Names");
}

}  // namespace

RunSession::RunSession(QWidget& window, QStatusBar& statusBar, QSocketNotifier* endSignals)
    : window_(window), statusBar_(statusBar), endSignals_(endSignals)
{
    // The signal stays in its pipe; the notifier takes it after the run.
    if (endSignals_) {
        // The notifier's earlier state is kept so that the destructor turns it on only if it was
        // on before.
        endSignalsWereOn_ = endSignals_->isEnabled();
        endSignals_->setEnabled(false);
    }
    qApp->installEventFilter(this);
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    started_.start();
    ticks_.setInterval(ShowEvery);
    QObject::connect(&ticks_, &QTimer::timeout, this, [this] { showProgress(); });
    ticks_.start();
}

RunSession::~RunSession()
{
    ticks_.stop();
    qApp->removeEventFilter(this);
    QGuiApplication::restoreOverrideCursor();
    // A short run looks as before: its bar was never written.
    if (!shown_.isEmpty())
        statusBar_.clearMessage();
    if (endSignals_ && endSignalsWereOn_)
        endSignals_->setEnabled(true);
    // The close is queued, so it runs after the filter is gone and is not held back again; the
    // guarded pointer covers a window destroyed before then.
    if (closeAsked_)
        QMetaObject::invokeMethod(
            &window_,
            [window = QPointer<QWidget>(&window_)] {
                if (window)
                    window->close();
            },
            Qt::QueuedConnection);
}

void RunSession::perform(const std::function<void(RunProgress&)>& work)
{
    QEventLoop loop;
    std::exception_ptr error;
    // An exception that left the thread's function would end the program, so it is caught there
    // and carried over.
    std::thread worker([&] {
        try {
            work(progress_);
        } catch (...) {
            error = std::current_exception();
        }
        // Posted, so also heard when it comes before the loop runs.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // Waiting for the thread comes before reading error and before loop goes out of scope, since
    // the worker uses both.
    worker.join();
    if (error)
        std::rethrow_exception(error);
}

bool RunSession::eventFilter(QObject* watched, QEvent* event)
{
    if (isInput(event->type())) {
        event->ignore();
        return true;
    }
    // The desktop's close request, or "Exit": the close query runs once
    // the run is over.
    if (event->type() == QEvent::Close
        && (watched == &window_ || watched == static_cast<QObject*>(window_.windowHandle()))) {
        // One flag stands for any number of requests, so the window is asked to close once.
        closeAsked_ = true;
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void RunSession::showProgress()
{
    if (started_.elapsed() < ShowAfter)
        return;
    const RunProgress::Snapshot now = progress_.snapshot();
    if (now.step == RunProgress::Step::None)
        return;
    const QLocale locale;
    const QString text = QStringLiteral("%1: %2 of %3 files")
                             .arg(stepName(now.step), locale.toString(static_cast<qulonglong>(now.done)),
                                  locale.toString(static_cast<qulonglong>(now.total)));
    // Ticks that find the same text leave the bar alone; shown_ also tells the destructor whether
    // there is a message to clear.
    if (text == shown_)
        return;
    shown_ = text;
    statusBar_.showMessage(text);
}

}  // namespace stampwell
