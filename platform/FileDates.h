#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace stampwell {

// A UTC instant, counted from the Unix epoch.
struct FileTime {
    std::int64_t seconds = 0;
    std::int32_t nanoseconds = 0;
};

// Which file a name reached: its device and inode number, from the same
// look at the file as the date read or written with it. Not known where a
// platform cannot tell; unknown identities are never taken as equal to
// anything by the program.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool known = false;
    auto operator<=>(const FileIdentity&) const = default;
};

// What a read-then-write of a file's last-write time came to: 0, or the
// Windows system error code of the read that failed (nothing was written),
// and 0, or the code of the write that was refused.
struct LastWriteMove {
    int read = 0;
    int written = 0;
};

// Gives the new last-write time for a file from its current one (UTC) and
// its identity, or nothing to leave the file as it is.
using LastWriteNext = std::function<std::optional<FileTime>(const FileTime&, const FileIdentity&)>;

// Asked before a write with the identity and the current last-write time
// (UTC) of the very file about to be written; false: nothing is written.
using LastWriteCheck = std::function<bool(const FileIdentity&, const FileTime&)>;

// Files' last-write times. Every int result is a Windows system error code:
// 0 for success, 2 file not found, 3 path not found, 5 access denied, 21 not
// ready, ... No result may be dropped unseen: a caller that means to ignore
// one says so (static_cast<void>) and why.
class FileDates {
public:
    virtual ~FileDates() = default;

    // Bare file names, resolved against the current folder and never split
    // at "\" or "/".

    // Gives the last-write time of the regular file the name reaches (links
    // followed) where it could be opened for reading; nothing else, and
    // nothing at all for I/O, is opened.
    [[nodiscard]] virtual int readLastWrite(const std::string& name, FileTime& out) = 0;
    // Sets the last-write time only of the regular file the name reaches,
    // where it could be opened for writing; the access time is left as it
    // was. A read-only file is refused (5), even for root. Nothing else, and
    // nothing at all for I/O, is opened.
    [[nodiscard]] virtual int writeLastWrite(const std::string& name, const FileTime& time) = 0;
    // readLastWrite, also telling which file was read. This default cannot
    // tell and leaves the identity unknown.
    [[nodiscard]] virtual int readLastWriteAndIdentity(const std::string& name, FileTime& out, FileIdentity& identity)
    {
        identity = FileIdentity();
        return readLastWrite(name, out);
    }
    // writeLastWrite, asking shouldWrite first with the identity of the very
    // file about to be written: when it answers false, nothing is written
    // and the result is 0. This default cannot tell and asks with an
    // unknown identity.
    [[nodiscard]] virtual int writeLastWriteIf(const std::string& name, const FileTime& time,
                                               const std::function<bool(const FileIdentity&)>& shouldWrite)
    {
        if (!shouldWrite(FileIdentity()))
            return 0;
        return writeLastWrite(name, time);
    }
    // writeLastWriteIf, also telling shouldWrite the file's current
    // last-write time (a run's record keeps it). The check asks for no read
    // right: a file that may be written but not read is still dated. This
    // default reads the time by name first (a zero time where it cannot).
    [[nodiscard]] virtual int writeLastWriteChecked(const std::string& name, const FileTime& time,
                                                    const LastWriteCheck& shouldWrite)
    {
        FileTime current;
        FileIdentity read;
        static_cast<void>(readLastWriteAndIdentity(name, current, read));  // a zero time where it cannot
        return writeLastWriteIf(name, time, [&](const FileIdentity& written) { return shouldWrite(written, current); });
    }
    // Reads the last-write time as readLastWriteAndIdentity does and sets
    // the time next gives for it as writeLastWrite does, on the same file
    // and with one look at it. next is asked only when the time was read;
    // when it gives nothing, nothing is written. This default looks twice
    // and writes only when the second look finds the file the first one
    // read (where it can tell).
    [[nodiscard]] virtual LastWriteMove moveLastWrite(const std::string& name, const LastWriteNext& next)
    {
        LastWriteMove result;
        FileTime current;
        FileIdentity read;
        result.read = readLastWriteAndIdentity(name, current, read);
        if (result.read != 0)
            return result;
        const std::optional<FileTime> time = next(current, read);
        if (!time)
            return result;
        result.written = writeLastWriteIf(name, *time, [&read](const FileIdentity& written) {
            return !read.known || !written.known || written == read;
        });
        return result;
    }

    // While held, on the thread that holds, what a file's volume is (its
    // kind, which tells where a read-only attribute is kept) is looked up
    // once per volume, not once per file: a pass over one folder holds it
    // (VolumeHold). Holds nest. A platform that looks nothing up per volume
    // holds nothing.
    virtual void holdVolumes() {}
    virtual void releaseVolumes() {}
};

}  // namespace stampwell
