/*
 * Tallies inotify events by mask bit: all watches share one non-blocking descriptor, and asking
 * for a count first empties its queue into the tallies, then sums the bits asked for.
 */
#include "FileEvents.h"

#include <sys/inotify.h>
#include <unistd.h>

namespace stampwell::test {

FileEvents::FileEvents() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

bool FileEvents::watch(const std::string& path, std::uint32_t mask)
{
    return fd_ && ::inotify_add_watch(fd_.get(), path.c_str(), mask) >= 0;
}

void FileEvents::drain()
{
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd_.get(), buffer, sizeof buffer);
        // With the queue empty the non-blocking read fails instead of waiting, which ends the
        // loop.
        if (n <= 0)
            return;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            for (int bit = 0; bit < 32; ++bit)
                if (e->mask & (1u << bit))
                    ++counts_[bit];
            // Records vary in length: a header, then len bytes of name.
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
}

int FileEvents::count(std::uint32_t mask)
{
    if (fd_)
        drain();
    int total = 0;
    for (int bit = 0; bit < 32; ++bit)
        if (mask & (1u << bit))
            total += counts_[bit];
    return total;
}

}  // namespace stampwell::test
