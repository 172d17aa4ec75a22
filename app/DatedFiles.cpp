/*
 * Keeps a set of file identities in a hash table with linear probing. slotOf finds either the
 * entry for a device and inode group or the free slot where it belongs, and both add and contains
 * then test one bit there. Entries are never removed, so a search can stop at the first free slot.
 */
#include "app/DatedFiles.h"

namespace stampwell {

namespace {

// Must be a power of two, as slotOf masks with the size minus one.
constexpr std::size_t SmallestTable = 64;

std::uint64_t groupOf(const FileIdentity& f)
{
    return f.inode >> 6;
}

// Inode 130 lies in group 2 and has bit 2, as 130 = 2 * 64 + 2.
std::uint64_t bitOf(const FileIdentity& f)
{
    return std::uint64_t{1} << (f.inode & 63);
}

std::size_t hashOf(std::uint64_t device, std::uint64_t group)
{
    std::uint64_t x = group ^ (device * 0x9E3779B97F4A7C15ULL);
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDULL;
    x ^= x >> 33;
    return static_cast<std::size_t>(x);
}

}  // namespace

// Needs a table that is not empty and has a free slot, or the loop would not end.
std::size_t DatedFiles::slotOf(std::uint64_t device, std::uint64_t group) const
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hashOf(device, group) & mask;
    while (slots_[i].bits != 0 && (slots_[i].group != group || slots_[i].device != device))
        i = (i + 1) & mask;
    return i;
}

void DatedFiles::grow(std::size_t slots)
{
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(slots, Slot());
    for (const Slot& s : old)
        if (s.bits != 0)
            slots_[slotOf(s.device, s.group)] = s;
}

bool DatedFiles::contains(const FileIdentity& file) const
{
    if (!file.known || slots_.empty())
        return false;
    return (slots_[slotOf(file.device, groupOf(file))].bits & bitOf(file)) != 0;
}

bool DatedFiles::add(const FileIdentity& file)
{
    if (!file.known)
        return true;
    // Grown before the slot is looked up, as growing moves the entries. With 64 slots and 32 used,
    // 33 * 2 exceeds 64 and the table doubles.
    if ((used_ + 1) * 2 > slots_.size())
        grow(slots_.empty() ? SmallestTable : slots_.size() * 2);
    Slot& slot = slots_[slotOf(file.device, groupOf(file))];
    if (slot.bits == 0) {
        slot = Slot{file.device, groupOf(file), bitOf(file)};
        ++used_;
        return true;
    }
    if ((slot.bits & bitOf(file)) != 0)
        return false;
    slot.bits |= bitOf(file);
    return true;
}

}  // namespace stampwell
