#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace stampwell {

// Whole files by absolute Linux path, for the settings file. Folders on the
// way are opened one name at a time, so a path of any length works and a
// name may hold "\". Results are Windows system error codes.
class WholeFile {
public:
    // Writes all bytes to an open descriptor; 0 or an error code.
    using Writer = std::function<int(int fd, const std::string& bytes)>;

    // What a replacement does about folders on the way that do not exist.
    enum class MissingFolders { Refuse, Make };

    // Whose files and links a call takes.
    enum class Owners {
        Any,
        // The settings file: the folder that holds the file and the file
        // itself belong to the user who runs the program (its effective
        // id), and every link on the way to them to that user or root.
        // Anything else is refused (5), to root too: another user who can
        // write a shared folder must not steer the file elsewhere or feed
        // it (compare protected_symlinks, git's safe.directory, OpenSSH's
        // StrictModes).
        UsersOwn,
    };

    // 2 when the file does not exist; 5 when it is no regular file.
    [[nodiscard]] static int read(const std::string& linuxPath, std::string& out, Owners owners = Owners::Any);

    // Replaces the file whole: the new bytes go to a file of their own
    // beside it, are flushed to the disk and take the old file's name at
    // once, so a failure or a crash leaves either the old file or the new
    // one, never a mix. The new file keeps the old one's permission bits
    // (and owner, where allowed); a new file is the user's alone (0600).
    // An existing file with no write bit, or one that is no regular file,
    // is refused (5) even for root. A link is followed and its target
    // replaced. Made folders get mode 0700.
    //
    // The new file has no name until it is whole where the file system
    // allows (O_TMPFILE), else a hidden one (isTemporaryName). Either way
    // it is locked (flock) from before it has a name until it has the old
    // file's, and every replacement first removes the hidden files of this
    // name that a killed replacement left behind: a regular file of that
    // exact name pattern, of the user's own (root no exception), with no
    // other link, whose lock it can take. Where the file system has no lock
    // service (NFS without one: flock fails with ENOLCK), the new file goes
    // unlocked and one left behind is told by its age instead: no write for
    // LeftAfterSeconds. Where the file system refuses to rename onto a name
    // in use (FAT through fusefat 0.3), the old file first moves to a hidden
    // name of its own: a crash in the moment before the new file has the
    // name leaves neither under it.
    [[nodiscard]] static int replace(const std::string& linuxPath, const std::string& bytes, const Writer& write,
                                     MissingFolders folders = MissingFolders::Refuse, Owners owners = Owners::Any);

    // 0 when replace would take the file itself: a regular file (links
    // followed) with a write bit; 5 when not, 2 when it does not exist.
    [[nodiscard]] static int replaceable(const std::string& linuxPath, Owners owners = Owners::Any);

    // The plain writer: write(2) until every byte is out.
    [[nodiscard]] static int writeAll(int fd, const std::string& bytes);

    // Whether a name is one of the hidden names a replacement of `name`
    // gives its new file: "." name ".stampwell-save-" and twelve of a-z and
    // 0-9, a form of the program's own that a user's copy of the file
    // (".Stampwell.INI.backup01") does not take.
    [[nodiscard]] static bool isTemporaryName(std::string_view candidate, std::string_view name);

    // Where flock has no service, how old (seconds since its last write) a
    // hidden file of a replacement is before it counts as left behind: far
    // longer than any replacement takes, with room for a server's clock.
    static constexpr long long LeftAfterSeconds = 3600;
};

}  // namespace stampwell
