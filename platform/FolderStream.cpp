/*
 * Wraps a folder descriptor in a stream and releases it only once fdopendir succeeds, preventing a
 * double close.
 */
#include "platform/FolderStream.h"

namespace stampwell {

FolderStream FolderStream::fromDescriptor(FileDescriptor& fd) noexcept
{
    if (!fd.valid())
        return FolderStream();
    FolderStream stream(::fdopendir(fd.get()));
    if (stream)
        (void)fd.release();
    return stream;
}

}  // namespace stampwell
