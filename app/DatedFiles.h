#pragma once

#include "platform/Platform.h"

#include <cstddef>
#include <unordered_set>

namespace stampwell {

// The files one date pass of a run has dated, by identity, so that a file
// that several rows reach (hard links, a link to a file of the list) gets
// its date once. A file whose identity is unknown is always new.
class DatedFiles {
public:
    bool contains(const FileIdentity& file) const;
    // Notes the file as dated; false when it was dated already.
    bool add(const FileIdentity& file);

private:
    struct Hash {
        std::size_t operator()(const FileIdentity& f) const;
    };
    std::unordered_set<FileIdentity, Hash> files_;
};

}  // namespace stampwell
