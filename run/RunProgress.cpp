/*
 * Publishes a pass's step, total and done count so that another thread reads them as one set. Both
 * begin() and end() raise generation_ before and after their stores, so an odd count marks a
 * change under way, and snapshot() reads again until it finds the same even count on both sides.
 */
#include "run/RunProgress.h"

namespace stampwell {

void RunProgress::begin(Step step, std::size_t total)
{
    generation_.fetch_add(1, std::memory_order_acq_rel);
    done_.store(0, std::memory_order_relaxed);
    total_.store(total, std::memory_order_relaxed);
    step_.store(step, std::memory_order_release);
    generation_.fetch_add(1, std::memory_order_acq_rel);
}

void RunProgress::end()
{
    generation_.fetch_add(1, std::memory_order_acq_rel);
    step_.store(Step::None, std::memory_order_release);
    generation_.fetch_add(1, std::memory_order_acq_rel);
}

RunProgress::Snapshot RunProgress::snapshot() const
{
    Snapshot s;
    for (;;) {
        const unsigned before = generation_.load(std::memory_order_acquire);
        s.step = step_.load(std::memory_order_acquire);
        s.total = total_.load(std::memory_order_relaxed);
        s.done = done_.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        // An odd count: a pass is beginning or ending just now.
        if (before % 2 == 0 && generation_.load(std::memory_order_acquire) == before)
            break;
    }
    // setDone() leaves generation_ alone, so a done count above the total is cut here.
    if (s.done > s.total)
        s.done = s.total;
    return s;
}

}  // namespace stampwell
