#include "platform/EndSignals.h"

#include <atomic>
#include <cerrno>
#include <pthread.h>

namespace stampwell {

namespace {

constexpr int Ending[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

std::atomic<pthread_t> holder{};

sigset_t endingSet()
{
    sigset_t set;
    ::sigemptyset(&set);
    for (const int s : Ending)
        ::sigaddset(&set, s);
    return set;
}

// Runs in a thread that does not hold the signal: it becomes pending on the
// holding thread instead.
extern "C" void passOnToHolder(int signal)
{
    const int saved = errno;
    ::pthread_kill(holder.load(), signal);
    errno = saved;
}

}  // namespace

EndSignals::EndSignals()
{
    const sigset_t ending = endingSet();
    held_ = ::pthread_sigmask(SIG_BLOCK, &ending, &before_) == 0;
    if (!held_)
        return;
    holder.store(::pthread_self());
    struct sigaction passOn {};
    passOn.sa_handler = passOnToHolder;
    passOn.sa_mask = ending;
    passOn.sa_flags = SA_RESTART;
    for (int i = 0; i < Count; ++i) {
        struct sigaction previous {};
        if (::sigaction(Ending[i], &passOn, &previous) != 0)
            continue;
        if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_DFL)
            passedOn_[i] = true;
        else
            ::sigaction(Ending[i], &previous, nullptr);  // ignored or handled: not ours
    }
}

EndSignals::~EndSignals()
{
    if (!held_)
        return;
    struct sigaction usual {};
    usual.sa_handler = SIG_DFL;
    for (int i = 0; i < Count; ++i)
        if (passedOn_[i])
            ::sigaction(Ending[i], &usual, nullptr);
    // A signal held meanwhile is delivered here.
    ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

}  // namespace stampwell
