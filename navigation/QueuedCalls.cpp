/*
 * Passes each posted call through the event loop and decides on delivery, not on posting, whether
 * it runs or waits, so a hold also stops calls posted before it began.
 */
#include "navigation/QueuedCalls.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <utility>
#include <vector>

namespace stampwell {

namespace {

struct Waiting {
    QPointer<QObject> context;
    std::function<void()> call;
};

// The window's thread only.
int holds = 0;
std::vector<Waiting> waiting;

void queue(QObject* context, std::function<void()> call)
{
    QMetaObject::invokeMethod(
        context,
        [context = QPointer<QObject>(context), call = std::move(call)] {
            if (holds > 0)
                waiting.push_back({context, call});
            else
                call();
        },
        Qt::QueuedConnection);
}

}  // namespace

void QueuedCalls::post(QObject* context, std::function<void()> call)
{
    queue(context, std::move(call));
}

QueuedCalls::Hold::Hold()
{
    ++holds;
}

QueuedCalls::Hold::~Hold()
{
    if (--holds > 0)
        return;
    std::vector<Waiting> calls;
    // The list is emptied first and the calls are queued again, not run here, so a hold taken
    // before their delivery makes them wait once more.
    calls.swap(waiting);
    for (Waiting& w : calls)
        if (w.context)
            queue(w.context.data(), std::move(w.call));
}

}  // namespace stampwell
