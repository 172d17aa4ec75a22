#include "platform/FileDescriptor.h"

#include <unistd.h>
#include <utility>

namespace stampwell {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    if (this != &other)
        reset(other.release());
    return *this;
}

int FileDescriptor::release() noexcept
{
    return std::exchange(fd_, -1);
}

void FileDescriptor::reset(int fd) noexcept
{
    // A failed close still frees the number; there is nothing to retry.
    if (fd_ >= 0)
        (void)::close(fd_);
    fd_ = fd;
}

int FileDescriptor::close() noexcept
{
    return fd_ >= 0 ? ::close(release()) : 0;
}

}  // namespace stampwell
