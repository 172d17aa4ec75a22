#pragma once

#include <string>

namespace stampwell {

// Whole files by absolute Linux path, as bytes: the settings file. Nothing
// is split at "\" or read as text on the way. Results are Windows system
// error codes.
class WholeFileStore {
public:
    virtual ~WholeFileStore() = default;

    // The file's bytes; 2 when it does not exist, 3 when a folder on the way
    // does not.
    [[nodiscard]] virtual int readFile(const std::string& path, std::string& out) = 0;
    // Replaces the file whole and atomically: afterwards it holds either its
    // old bytes or the new ones, never a part, and no temporary file stays,
    // even when the process is killed on the way. Folders on the way that do
    // not exist are made, mode 0700. A file with no write bit is refused (5),
    // even for root.
    [[nodiscard]] virtual int replaceFile(const std::string& path, const std::string& bytes) = 0;
    // 0 when the file is one that replaceFile would take: a regular file
    // with a write bit; 5 when it is not, 2 when it does not exist.
    [[nodiscard]] virtual int replaceableFile(const std::string& path) = 0;
    // The path as messages show it to the user.
    [[nodiscard]] virtual std::string shownPath(const std::string& path) = 0;
};

}  // namespace stampwell
