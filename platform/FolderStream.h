#pragma once

#include "platform/FileDescriptor.h"

#include <dirent.h>

namespace stampwell {

// Owns one open folder stream (a DIR*): it is closed when the owner goes,
// on every way out. Moves, never copies.
class FolderStream {
public:
    FolderStream() = default;
    explicit FolderStream(DIR* stream) noexcept : stream_(stream) {}
    ~FolderStream() { reset(); }
    FolderStream(FolderStream&& other) noexcept : stream_(other.release()) {}
    FolderStream& operator=(FolderStream&& other) noexcept;
    FolderStream(const FolderStream&) = delete;
    FolderStream& operator=(const FolderStream&) = delete;

    // The folder a descriptor opened for reading holds. The stream owns the
    // descriptor from then on; when it cannot be made (errno says why), the
    // descriptor stays with its owner.
    [[nodiscard]] static FolderStream fromDescriptor(FileDescriptor& fd) noexcept;

    [[nodiscard]] DIR* get() const noexcept { return stream_; }
    [[nodiscard]] bool valid() const noexcept { return stream_ != nullptr; }
    explicit operator bool() const noexcept { return valid(); }
    // Gives the stream up without closing it.
    [[nodiscard]] DIR* release() noexcept;
    // Closes what it owns, if anything, and takes stream instead.
    void reset(DIR* stream = nullptr) noexcept;

private:
    DIR* stream_ = nullptr;
};

}  // namespace stampwell
