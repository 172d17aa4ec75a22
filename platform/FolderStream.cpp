#include "platform/FolderStream.h"

#include <utility>

namespace stampwell {

FolderStream& FolderStream::operator=(FolderStream&& other) noexcept
{
    if (this != &other)
        reset(other.release());
    return *this;
}

FolderStream FolderStream::fromDescriptor(FileDescriptor& fd) noexcept
{
    if (!fd.valid())
        return FolderStream();
    FolderStream stream(::fdopendir(fd.get()));
    if (stream)
        (void)fd.release();
    return stream;
}

DIR* FolderStream::release() noexcept
{
    return std::exchange(stream_, nullptr);
}

void FolderStream::reset(DIR* stream) noexcept
{
    // Nothing is written through a folder stream: a failed close loses nothing.
    if (stream_)
        (void)::closedir(stream_);
    stream_ = stream;
}

}  // namespace stampwell
