#pragma once

#include <cstdint>

namespace stampwell::test {

// Takes root's override of file modes away from the calling thread for its
// lifetime: with it gone, a folder of mode 0711 cannot be listed and a file
// without a write bit cannot be opened for writing, as for any other user.
// CI runs as root, so tests of refused access need it. The permitted set is
// kept, so the destructor gives the override back. Without root it changes
// nothing (there is nothing to take).
class NoRootOverride {
public:
    NoRootOverride();
    ~NoRootOverride();
    NoRootOverride(const NoRootOverride&) = delete;
    NoRootOverride& operator=(const NoRootOverride&) = delete;

    // False when the capabilities could not be read or changed; the test
    // should then skip rather than pass on root's override.
    bool active() const { return active_; }

private:
    bool active_ = false;
    std::uint32_t saved_[2] = {0, 0};  // effective sets before
};

}  // namespace stampwell::test
