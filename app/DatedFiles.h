#pragma once

#include "platform/Platform.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace stampwell {

// The files one date pass of a run has dated, by identity, so that a file
// that several rows reach (hard links, a link to a file of the list) gets
// its date once. A file whose identity is unknown is always new.
//
// A pass asks once per file, between two system calls that push the set
// out of the caches, so it is kept small: an open-addressed table in one
// block whose entries each hold 64 neighbouring inode numbers of a volume
// as bits. The files of a folder have neighbouring numbers on most file
// systems, and then a few entries hold them all; scattered numbers cost an
// entry each, no more than a table of single files.
class DatedFiles {
public:
    bool contains(const FileIdentity& file) const;
    // Notes the file as dated; false when it was dated already.
    bool add(const FileIdentity& file);

private:
    struct Slot {
        std::uint64_t device = 0;
        std::uint64_t group = 0;  // inode number / 64
        std::uint64_t bits = 0;   // inode number % 64, one bit each; none: free
    };

    std::size_t slotOf(std::uint64_t device, std::uint64_t group) const;
    void grow(std::size_t slots);

    std::vector<Slot> slots_;  // a power of two in size, at most half used
    std::size_t used_ = 0;
};

}  // namespace stampwell
