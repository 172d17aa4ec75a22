#include "navigation/SlotError.h"

namespace stampwell {

std::exception_ptr& SlotError::held()
{
    // One user-interface thread; per thread all the same, so that a stray
    // emit elsewhere cannot pick up another thread's error.
    thread_local std::exception_ptr error;
    return error;
}

}  // namespace stampwell
