#pragma once

#include <functional>
#include <string>

namespace stampwell {

// Whole files by absolute Linux path, for the settings file. Folders on the
// way are opened one name at a time, so a path of any length works. Results
// are Windows system error codes.
class WholeFile {
public:
    // Writes all bytes to an open descriptor; 0 or an error code.
    using Writer = std::function<int(int fd, const std::string& bytes)>;

    // 2 when the file does not exist; 5 when it is no regular file.
    [[nodiscard]] static int read(const std::string& linuxPath, std::string& out);

    // Replaces the file whole: a new file beside it is written, flushed to
    // the disk and renamed over the old one, so a failure or a crash leaves
    // either the old file or the new one, never a mix. The new file keeps
    // the old one's permission bits (and owner, where allowed). An existing
    // file with no write bit, or one that is no regular file, is refused (5)
    // even for root. A link is followed and its target replaced.
    [[nodiscard]] static int replace(const std::string& linuxPath, const std::string& bytes, const Writer& write);

    // The plain writer: write(2) until every byte is out.
    [[nodiscard]] static int writeAll(int fd, const std::string& bytes);
};

}  // namespace stampwell
