#pragma once

#include <sys/stat.h>

namespace stampwell {

// A file with no write bit at all is read-only, as Windows has it: the
// program neither dates nor replaces one, even as root, whom the bits
// themselves do not stop.
constexpr bool isReadOnlyMode(mode_t mode)
{
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace stampwell
