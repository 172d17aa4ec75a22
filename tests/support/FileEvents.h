#pragma once

#include "platform/FileDescriptor.h"

#include <cstdint>
#include <string>

namespace stampwell::test {

// Counts what the kernel reports of files through inotify: opens for I/O,
// closes, changes of times. A look at a file that opens nothing (O_PATH,
// stat) is not reported, so this tells whether a file was really opened.
class FileEvents {
public:
    FileEvents();
    FileEvents(const FileEvents&) = delete;
    FileEvents& operator=(const FileEvents&) = delete;

    // Watches a path (links followed) for the events of mask (IN_OPEN,
    // IN_ATTRIB...). False when it cannot be watched.
    bool watch(const std::string& path, std::uint32_t mask);

    // How many events whose mask has any of the given bits have come since
    // the watches began; reads what is queued without waiting.
    int count(std::uint32_t mask);

private:
    void drain();

    FileDescriptor fd_;
    int counts_[32] = {};
};

}  // namespace stampwell::test
