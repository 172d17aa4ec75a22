#include "platform/MappedRunRecord.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace stampwell {

namespace {

// The first room taken; it doubles as the record grows.
constexpr std::size_t FirstRoom = std::size_t{1} << 20;

}  // namespace

MappedRunRecord::MappedRunRecord(FileDescriptor fd, FileDescriptor folder, std::string name)
    : fd_(std::move(fd)), folder_(std::move(folder)), name_(std::move(name))
{}

MappedRunRecord::~MappedRunRecord()
{
    finish();
}

bool MappedRunRecord::grow(std::size_t needed)
{
    std::size_t room = std::max({FirstRoom, capacity_ * 2, needed});
    if (::posix_fallocate(fd_.get(), 0, static_cast<off_t>(room)) != 0)
        return false;
    void* map = map_ == nullptr ? ::mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_SHARED, fd_.get(), 0)
                                : ::mremap(map_, capacity_, room, MREMAP_MAYMOVE);
    if (map == MAP_FAILED)
        return false;
    map_ = static_cast<char*>(map);
    capacity_ = room;
    return true;
}

bool MappedRunRecord::append(const char* bytes, std::size_t size, std::uint64_t& offset)
{
    if (!fd_.valid())
        return false;
    if (used_ + size > capacity_ && !grow(used_ + size))
        return false;
    std::memcpy(map_ + used_, bytes, size);
    offset = used_;
    used_ += size;
    return true;
}

void MappedRunRecord::patch(std::uint64_t offset, std::uint32_t value)
{
    if (offset + sizeof value > used_)
        return;
    if (map_ != nullptr)
        std::memcpy(map_ + offset, &value, sizeof value);
    else if (fd_.valid()) {
        // A patch that does not reach the file leaves the entry's outcome as
        // it was written first (pending), which undo and repair take as a
        // change that may have been made.
        const ssize_t written = ::pwrite(fd_.get(), &value, sizeof value, static_cast<off_t>(offset));
        static_cast<void>(written);
    }
}

void MappedRunRecord::finish()
{
    if (map_ != nullptr) {
        ::munmap(map_, capacity_);
        map_ = nullptr;
        // The room allocated ahead goes; what was written stays.
        if (fd_.valid()) {
            // Where the cut fails the room stays: a reader stops at the
            // first entry that is not whole.
            const int cut = ::ftruncate(fd_.get(), static_cast<off_t>(used_));
            static_cast<void>(cut);
        }
    }
}

void MappedRunRecord::discard()
{
    finish();
    if (folder_.valid())
        static_cast<void>(::unlinkat(folder_.get(), name_.c_str(), 0));
    fd_.reset();
}

}  // namespace stampwell
