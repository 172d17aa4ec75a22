#pragma once

#include "platform/FileDates.h"

#include <functional>
#include <string>

namespace stampwell {

// Reading and setting a file's last-write time. Names are bytes, resolved
// against the process's current folder and never split or re-encoded; a
// link is followed, as touch follows it. Only regular files qualify, and
// nothing else is ever opened for reading or writing: the name is opened
// only to look at what it reaches (a device, a FIFO or a folder sees no
// open), that very object is checked, and the date is read from or set on
// it, so a swap of the name in between cannot slip through. Nothing waits
// and nothing is locked; another program may hold the file open. Results
// are Windows system error codes.
class FileTimes {
public:
    // The last-write time (UTC, with nanoseconds). A file the caller has no
    // right to read is refused with 5, as an open for reading would be.
    [[nodiscard]] static int read(const std::string& name, FileTime& out);
    // The same, also telling which file was read.
    [[nodiscard]] static int read(const std::string& name, FileTime& out, FileIdentity& identity);

    // Sets the last-write time and writes the access time back as it was
    // (passed explicitly, since FAT under FUSE ignores "leave unchanged"). A
    // read-only file (DosAttributes::readOnly: the volume's attribute where
    // Linux shows one, else a mode with no write bit) is refused with 5, for
    // root as well, and so is a file whose owner has no write bit when the
    // caller is that owner.
    [[nodiscard]] static int write(const std::string& name, const FileTime& time);
    // The same, but first asks shouldWrite with the identity of the file
    // about to be written; when it answers false nothing is written and the
    // result is 0.
    [[nodiscard]] static int write(const std::string& name, const FileTime& time,
                                   const std::function<bool(const FileIdentity&)>& shouldWrite);

    // The same, telling shouldWrite the file's current last-write time too.
    [[nodiscard]] static int writeChecked(const std::string& name, const FileTime& time,
                                          const LastWriteCheck& shouldWrite);

    // Reads the last-write time as read() does and, on that same file and
    // through the same look at it, writes the time next gives as write()
    // does. next is asked only when the time was read; when it gives
    // nothing, nothing is written.
    [[nodiscard]] static LastWriteMove move(const std::string& name, const LastWriteNext& next);
};

}  // namespace stampwell
