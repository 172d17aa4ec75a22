#pragma once

#include <string>

#include "platform/Folders.h"

namespace stampwell {

// Folders named from outside the program, by a Linux path's bytes: on its
// command line, or dropped on the window from a file manager.
class OutsideFolders {
public:
    virtual ~OutsideFolders() = default;

    // The folder a Linux path names, absolute or relative to the process's
    // current folder, as the file system resolves it: links are followed to
    // the folder they lead to, and a path that names anything but a folder
    // (a file) stands for the folder that holds it. The path is split at "/"
    // only, and may be longer than the system takes as one text: its names
    // are walked one by one. The process's current folder is the same
    // afterwards. 0 or a system error code; on failure `out` is the folder
    // as the text alone names it, for a message (drive 0 when not even that
    // can be told).
    [[nodiscard]] virtual int folderAt(const std::string& linuxPath, FolderPath& out) = 0;
};

}  // namespace stampwell
