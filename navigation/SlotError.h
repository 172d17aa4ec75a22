#pragma once

#include <exception>
#include <utility>

namespace stampwell {

// An error must not leave a slot through Qt's signal code. A slot that may
// fail runs its work through SlotError::carry, which keeps the error; the
// widget that emitted raises it again once the emit is over, so it reaches
// whoever changed the drive or folder, as a plain call would.
class SlotError {
public:
    // Runs a slot's work; an error is kept for the emitter.
    template <typename Fn>
    static void carry(Fn&& fn)
    {
        try {
            fn();
        } catch (...) {
            if (!held())
                held() = std::current_exception();
        }
    }

    // Runs `emission` and raises the first error a slot kept meanwhile.
    // Emits may nest: each one raises only the errors of its own slots.
    template <typename Emission>
    static void raiseAfter(Emission&& emission)
    {
        std::exception_ptr outer = std::exchange(held(), nullptr);
        emission();
        std::exception_ptr error = std::exchange(held(), std::move(outer));
        if (error)
            std::rethrow_exception(error);
    }

private:
    static std::exception_ptr& held();
};

}  // namespace stampwell
