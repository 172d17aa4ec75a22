#include "platform/TakenRunRecord.h"

#include "platform/ErrorCodes.h"

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace stampwell {

TakenRunRecord::TakenRunRecord(FileDescriptor fd, FileDescriptor folder, std::string name, std::string bytes)
    : fd_(std::move(fd)), folder_(std::move(folder)), name_(std::move(name)), bytes_(std::move(bytes))
{}

void TakenRunRecord::patch(std::uint64_t offset, std::uint32_t value)
{
    // As a record being written: a patch that does not reach the file
    // leaves the outcome written first.
    const ssize_t written = ::pwrite(fd_.get(), &value, sizeof value, static_cast<off_t>(offset));
    static_cast<void>(written);
    if (offset + sizeof value <= bytes_.size())
        std::memcpy(bytes_.data() + offset, &value, sizeof value);
}

int TakenRunRecord::remove()
{
    if (::unlinkat(folder_.get(), name_.c_str(), 0) != 0)
        return lastSystemError();
    return syserr::Success;
}

}  // namespace stampwell
