#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>

#include "navigation/QueuedCalls.h"
#include "run/RunProgress.h"

class QSocketNotifier;
class QStatusBar;
class QWidget;

namespace stampwell {

// A "Go !" run while it lasts. Its passes work on a thread of their own,
// and the window's thread meanwhile answers the desktop: it repaints,
// answers the window manager's pings and shows the busy pointer. It takes
// no input: keys, clicks, the wheel, drops and menu commands are dropped,
// so no second run can start. No handler of the window runs: a close
// request, an end signal and the window's queued calls wait for the run's
// end, which makes them as it would have made them had the window been
// busy all along. A run that has lasted a second shows how far it is in
// the status bar, which is empty again at its end.
class RunSession : public QObject {
public:
    // endSignals: the notifier of the end signals' pipe, when there is one.
    RunSession(QWidget& window, QStatusBar& statusBar, QSocketNotifier* endSignals);
    ~RunSession() override;
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    // Runs `work` on a thread of its own and answers the window's events
    // until it is done; an error that leaves it is raised here.
    void perform(const std::function<void(RunProgress&)>& work);

    // How long a run works before its progress shows, and how often the
    // status bar is brought up to date after that, in milliseconds.
    static constexpr int ShowAfter = 1000;
    static constexpr int ShowEvery = 250;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showProgress();

    QWidget& window_;
    QStatusBar& statusBar_;
    QPointer<QSocketNotifier> endSignals_;
    bool endSignalsWereOn_ = false;
    QueuedCalls::Hold queuedCalls_;
    RunProgress progress_;
    QElapsedTimer started_;
    QTimer ticks_;
    bool closeAsked_ = false;
    QString shown_;
};

}  // namespace stampwell
