#pragma once

#include <atomic>
#include <cstddef>

namespace stampwell {

// How far a run is: which pass works and how many of its files it has
// treated. The pass writes it as it goes and the window reads it from
// another thread now and then; each write is one plain store, so a pass
// over a million files on a fast drive pays nothing for it.
class RunProgress {
public:
    enum class Step { None, Dates, Names };

    struct Snapshot {
        Step step = Step::None;
        std::size_t done = 0;
        std::size_t total = 0;
    };

    // A pass begins over `total` files, none of them treated yet.
    void begin(Step step, std::size_t total);
    // The pass has treated `done` of its files.
    void setDone(std::size_t done) { done_.store(done, std::memory_order_relaxed); }
    // No pass works any more.
    void end();

    // Safe from any thread; the three values belong to one pass.
    Snapshot snapshot() const;

private:
    std::atomic<Step> step_{Step::None};
    std::atomic<std::size_t> done_{0};
    std::atomic<std::size_t> total_{0};
    // Counts begin() and end(): a read that sees it change reads again.
    std::atomic<unsigned> generation_{0};
};

}  // namespace stampwell
