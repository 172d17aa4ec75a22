#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/NameBlock.h"
#include "platform/ProgramPlaces.h"
#include "platform/WholeFileStore.h"

namespace stampwell {

// Everything the program asks of the operating system goes through this one
// interface. It speaks the Windows model the program was designed for: drive
// letters, "C:\dir\sub" paths, one current folder per drive, Windows-style
// attributes and Windows system error codes. Names are byte strings and are
// never re-encoded. LinuxPlatform maps the model onto Linux; tests derive
// from it to inject failures.

enum class DriveType { Removable, Fixed, Network, CdRom, RamDisk };

struct DriveInfo {
    char letter = 0;          // lower case, 'c' to 'z'
    DriveType type = DriveType::Fixed;
    std::string mountPoint;   // Linux folder that is the drive's root
    std::string fsType;       // file system type as mounted
    std::string label;        // volume label, empty when there is none
    std::string networkName;  // network drives: the mount source, lower case
};

// Case behaviour of a volume's names.
struct VolumeFlags {
    bool casePreserving = true;
    bool caseSensitive = true;
};

// Windows attribute bits, as the layer derives them from Linux entries.
namespace attr {
constexpr std::uint32_t ReadOnly = 0x01;  // no write bit at all in the mode
constexpr std::uint32_t Hidden = 0x02;    // name begins with "."
constexpr std::uint32_t System = 0x04;    // neither regular file nor folder
constexpr std::uint32_t Directory = 0x10; // folder, or a link to one
constexpr std::uint32_t Archive = 0x20;   // every regular file carries it
}  // namespace attr

// A folder by its names: the drive, then the name of each folder from the
// drive's root down, as the directories store them. Nothing is parsed to
// find it again, so a name may hold "\", and a folder may lie deeper than
// any path text the system takes.
struct FolderPath {
    char drive = 0;  // lower case; 0: no folder
    std::vector<std::string> names;

    bool operator==(const FolderPath&) const = default;
};

// What the folder list and the file list take from a folder, unsorted, names
// as the directory gives their bytes: the normal files (no hidden, system or
// folder entry) and the normal sub-folders (no hidden or system one; links
// to folders count as folders).
struct FolderListing {
    NameBlock files;  // added names only; no rows yet
    std::vector<std::string> folders;
};

// Which of the two a listing needs.
enum class Listed { Files = 1, Folders = 2, Both = 3 };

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

// The raw date and time formats of the user's locale (LC_TIME), as strftime
// patterns. cLocale is set for the C and POSIX locales.
// Each text starts empty ({}): a designated initialiser names only what it
// sets, and GCC does not warn of the fields it leaves out.
struct LocaleTimeFormats {
    bool cLocale = true;
    std::string dateFormat{};       // D_FMT
    std::string timeFormat{};       // T_FMT
    std::string timeFormatAmPm{};   // T_FMT_AMPM
    std::string am{};               // AM_STR
    std::string pm{};               // PM_STR
};

// Every int result below is a Windows system error code: 0 for success,
// 2 file not found, 3 path not found, 5 access denied, 21 not ready, ...
// No result may be dropped unseen: a caller that means to ignore one says
// so (static_cast<void>) and why.
// The settings file's roles have interfaces of their own, which a test
// double of that role alone implements: where the program and the user's
// folders are (ProgramPlaces) and whole files by Linux path (WholeFileStore).
class Platform : public ProgramPlaces, public WholeFileStore {
public:
    virtual ~Platform() = default;

    // Drives present, in letter order. Never blocks on a drive that does
    // not answer.
    [[nodiscard]] virtual std::vector<DriveInfo> drives() = 0;

    // The process's current folder in system form: "C:\" or "C:\home\me".
    [[nodiscard]] virtual std::string currentFolder() = 0;

    // Makes a folder current, as SetCurrentDirectory does: "\" and "/" both
    // separate; "D:" and "D:sub" count from drive D's current folder, "sub"
    // and "..\x" from the current folder, "\x" from the current drive's
    // root. Each folder on the way must be enterable. On failure nothing
    // changes. On success that drive's current folder is updated too.
    [[nodiscard]] virtual int setCurrentFolder(const std::string& path) = 0;

    // The process's current folder by its names; drive 0 when the folder
    // the program was started in cannot be told.
    [[nodiscard]] virtual FolderPath currentFolderPath() = 0;

    // The folder a path text names, resolved as setCurrentFolder resolves
    // it, without entering it. On a volume whose names ignore case each
    // existing name takes its stored case.
    [[nodiscard]] virtual int resolveFolder(const std::string& path, FolderPath& out) = 0;

    // Makes a folder current and lists it, all or nothing. The folder is
    // entered name by name from its drive's root, so depth and "\" in names
    // do not matter. On success it is the current folder (and its drive's)
    // and `out` holds its entries as listCurrentFolder gives them; on
    // failure the process, the current drive and every drive's folder are
    // as they were.
    // `readable`, when given, is called once the folder is entered and can
    // be read, before its entries are: a caller may let go of what it held
    // from an earlier listing, so that the old and the new are not held
    // side by side, or hand that listing's files to `out` as a re-read
    // (NameBlock::beginReread).
    [[nodiscard]] virtual int enterAndList(const FolderPath& folder, FolderListing& out, Listed what,
                             const std::function<void()>& readable = {}) = 0;

    // Case behaviour of the volume that holds a folder.
    [[nodiscard]] virtual VolumeFlags volumeFlagsOf(const FolderPath& folder) = 0;

    // The current folder of a drive ('a' to 'z', either case): its root until
    // it has been entered. 15 (invalid drive) when there is no such drive.
    [[nodiscard]] virtual int driveCurrentFolder(char letter, std::string& out) = 0;

    // Attributes of a path (absolute, or relative to the current folder).
    [[nodiscard]] virtual int attributes(const std::string& path, std::uint32_t& out) = 0;

    // Case behaviour of the volume that holds a folder given in system form.
    [[nodiscard]] virtual VolumeFlags volumeFlags(const std::string& systemPath) = 0;

    // The current folder's normal files, sub-folders or both, unsorted. The
    // files are added to out.files, which may hold a re-read; the folders
    // replace out.folders. On failure `out` is emptied.
    [[nodiscard]] virtual int listCurrentFolder(FolderListing& out, Listed what) = 0;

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
    // Renames within the current folder, never replacing another file. A new
    // name that differs only in case on a case-insensitive volume renames
    // the same file. 80 (file exists) when the new name is taken.
    [[nodiscard]] virtual int renameNoReplace(const std::string& oldName, const std::string& newName) = 0;

    // Local wall-clock seconds (counted as if they were UTC) for a UTC
    // instant, with the offset in force at that instant.
    [[nodiscard]] virtual std::int64_t utcToLocal(std::int64_t utcSeconds) = 0;
    // The UTC instant for a local wall-clock time, with the offset in force
    // at that moment. A time that repeats takes its first occurrence; a time
    // in a daylight-saving gap is read with the offset before the gap.
    [[nodiscard]] virtual std::int64_t localToUtc(std::int64_t localSeconds) = 0;
    // The same, for a local time known to come from an instant with the
    // offset preferredOffset (seconds east of UTC): a time that repeats takes
    // the occurrence with that offset where it is one of the two. A platform
    // without time zones may ignore the preference.
    [[nodiscard]] virtual std::int64_t localToUtc(std::int64_t localSeconds, std::int64_t preferredOffset)
    {
        (void)preferredOffset;
        return localToUtc(localSeconds);
    }
    // Between these two, the conversions above use the time zone as it was
    // at the first: a run over many files converts every file in one zone,
    // and its setting is looked up once, not twice a file. Calls nest; take
    // them through ZoneHold. The default (a platform whose zone never
    // changes) does nothing.
    virtual void holdTimeZone() {}
    virtual void releaseTimeZone() {}

    [[nodiscard]] virtual LocaleTimeFormats localeTimeFormats() = 0;
};

}  // namespace stampwell
