#include "platform/EndRequests.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace stampwell {

namespace {

constexpr int Caught[] = {SIGTERM, SIGHUP, SIGINT};

// The handler reads it; it may run in any thread.
std::atomic<int> writeEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

// Until something reads the pipe, a signal ends the program at once, with
// its usual effect: there is nothing to save yet, and the start may wait
// on a display that never answers.
std::atomic<bool> answered{false};
static_assert(std::atomic<bool>::is_always_lock_free);

int readEnd = -1;
int takenSignal = 0;

extern "C" void onEndSignal(int signal)
{
    const int saved = errno;
    if (!answered.load()) {
        // Pending while this handler runs; delivered as it returns.
        struct sigaction usual {};
        usual.sa_handler = SIG_DFL;
        ::sigemptyset(&usual.sa_mask);
        ::sigaction(signal, &usual, nullptr);
        ::raise(signal);
        errno = saved;
        return;
    }
    const auto byte = static_cast<unsigned char>(signal);
    // A full pipe already holds requests nobody has taken: one more would
    // add nothing.
    const ssize_t written = ::write(writeEnd.load(std::memory_order_relaxed), &byte, 1);
    static_cast<void>(written);
    errno = saved;
}

}  // namespace

int EndRequests::catchSignals()
{
    if (readEnd >= 0)
        return 0;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return errno;
    readEnd = ends[0];
    writeEnd.store(ends[1]);

    struct sigaction caught {};
    caught.sa_handler = onEndSignal;
    ::sigemptyset(&caught.sa_mask);
    for (const int s : Caught)
        ::sigaddset(&caught.sa_mask, s);
    caught.sa_flags = SA_RESTART;
    for (const int s : Caught) {
        struct sigaction previous {};
        if (::sigaction(s, nullptr, &previous) != 0)
            continue;
        if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN)
            continue;  // started to ignore it: the starter's choice
        ::sigaction(s, &caught, nullptr);
    }
    return 0;
}

int EndRequests::descriptor()
{
    return readEnd;
}

void EndRequests::answerFromNowOn()
{
    answered.store(true);
}

int EndRequests::take()
{
    if (readEnd < 0)
        return 0;
    int first = 0;
    unsigned char bytes[64];
    for (;;) {
        const ssize_t n = ::read(readEnd, bytes, sizeof bytes);
        if (n > 0) {
            if (!first)
                first = bytes[0];
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    if (first && !takenSignal)
        takenSignal = first;
    return first;
}

int EndRequests::taken()
{
    return takenSignal;
}

void EndRequests::endBy(int signal)
{
    struct sigaction usual {};
    usual.sa_handler = SIG_DFL;
    ::sigemptyset(&usual.sa_mask);
    ::sigaction(signal, &usual, nullptr);
    sigset_t only;
    ::sigemptyset(&only);
    ::sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    // Only a signal whose usual effect is not to end gets here.
    ::_exit(128 + signal);
}

}  // namespace stampwell
