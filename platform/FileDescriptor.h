#pragma once

#include "platform/HandleOwner.h"

#include <unistd.h>

namespace stampwell {

// An open file descriptor; a negative number is none.
struct DescriptorKind {
    using Handle = int;
    static constexpr int none() noexcept { return -1; }
    static constexpr bool owns(int fd) noexcept { return fd >= 0; }
    static int free(int fd) noexcept { return ::close(fd); }
};

// Owns one open file descriptor.
using FileDescriptor = HandleOwner<DescriptorKind>;

}  // namespace stampwell
