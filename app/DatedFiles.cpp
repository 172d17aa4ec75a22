#include "app/DatedFiles.h"


namespace stampwell {

namespace {

constexpr std::size_t SmallestTable = 64;

std::size_t hashOf(const FileIdentity& f)
{
    // Inode numbers often run in steps; the final mix spreads them.
    std::uint64_t x = f.inode ^ (f.device * 0x9E3779B97F4A7C15ULL);
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDULL;
    x ^= x >> 33;
    return static_cast<std::size_t>(x);
}

}  // namespace

std::size_t DatedFiles::slotOf(const FileIdentity& file) const
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hashOf(file) & mask;
    while (slots_[i].used && (slots_[i].inode != file.inode || slots_[i].device != file.device))
        i = (i + 1) & mask;
    return i;
}

void DatedFiles::grow(std::size_t slots)
{
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(slots, Slot());
    for (const Slot& s : old)
        if (s.used)
            slots_[slotOf(FileIdentity{s.device, s.inode, true})] = s;
}

bool DatedFiles::contains(const FileIdentity& file) const
{
    return file.known && !slots_.empty() && slots_[slotOf(file)].used;
}

bool DatedFiles::add(const FileIdentity& file)
{
    if (!file.known)
        return true;
    if ((used_ + 1) * 2 > slots_.size())
        grow(slots_.empty() ? SmallestTable : slots_.size() * 2);
    Slot& slot = slots_[slotOf(file)];
    if (slot.used)
        return false;
    slot = Slot{file.device, file.inode, true};
    ++used_;
    return true;
}

}  // namespace stampwell
