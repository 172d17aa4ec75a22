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
// A pass asks once per file, so the set is an open-addressed table in one
// block: a node-based set cost a heap block and a cache miss per file, as
// much as a tenth of the pass over a big folder.
class DatedFiles {
public:
    bool contains(const FileIdentity& file) const;
    // Notes the file as dated; false when it was dated already.
    bool add(const FileIdentity& file);

private:
    struct Slot {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        bool used = false;
    };

    std::size_t slotOf(const FileIdentity& file) const;
    void grow(std::size_t slots);

    std::vector<Slot> slots_;  // a power of two in size, at most half used
    std::size_t used_ = 0;
};

}  // namespace stampwell
