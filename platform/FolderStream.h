#pragma once

#include "platform/FileDescriptor.h"
#include "platform/HandleOwner.h"

#include <dirent.h>

namespace stampwell {

// An open folder stream (a DIR*). Nothing is written through one, so a
// failed close loses nothing.
struct FolderStreamKind {
    using Handle = DIR*;
    static constexpr DIR* none() noexcept { return nullptr; }
    static constexpr bool owns(DIR* stream) noexcept { return stream != nullptr; }
    static int free(DIR* stream) noexcept { return ::closedir(stream); }
};

// Owns one open folder stream.
class FolderStream : public HandleOwner<FolderStreamKind> {
public:
    using HandleOwner::HandleOwner;

    // The folder a descriptor opened for reading holds. The stream owns the
    // descriptor from then on; when it cannot be made (errno says why), the
    // descriptor stays with its owner.
    [[nodiscard]] static FolderStream fromDescriptor(FileDescriptor& fd) noexcept;
};

}  // namespace stampwell
