/*
 * Clears three capabilities from the calling thread's effective set and puts the earlier set back
 * at the end. Since capabilities belong to a thread, the object must be destroyed on the thread
 * that made it.
 */
#include "support/NoRootOverride.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace stampwell::test {

namespace {

// The capabilities that let root past file modes and ownership.
constexpr std::uint32_t OverrideBits = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

bool getCaps(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
}

bool setCaps(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

NoRootOverride::NoRootOverride()
{
    __user_cap_data_struct data[2] = {};
    if (!getCaps(data))
        return;
    // Version 3 splits each set into two 32-bit words. The three bits cleared are 1, 2 and 3, all
    // in the first word.
    saved_[0] = data[0].effective;
    saved_[1] = data[1].effective;
    data[0].effective &= ~OverrideBits;
    active_ = setCaps(data);
}

NoRootOverride::~NoRootOverride()
{
    if (!active_)
        return;
    __user_cap_data_struct data[2] = {};
    // Read afresh so that only the effective set is put back; the permitted and inheritable sets
    // stay as they are now.
    if (!getCaps(data))
        return;
    data[0].effective = saved_[0];
    data[1].effective = saved_[1];
    setCaps(data);
}

}  // namespace stampwell::test
