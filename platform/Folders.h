#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/NameBlock.h"

namespace stampwell {

// Windows attribute bits, as the layer derives them from Linux entries.
namespace attr {
constexpr std::uint32_t ReadOnly = 0x01;   // no write bit at all in the mode
constexpr std::uint32_t Hidden = 0x02;     // name begins with "."
constexpr std::uint32_t System = 0x04;     // neither regular file nor folder
constexpr std::uint32_t Directory = 0x10;  // folder, or a link to one
constexpr std::uint32_t Archive = 0x20;    // every regular file carries it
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

// The process's current folder, folders by path text or by their names, and
// their listings. Paths in system form ("C:\dir\sub"); names are bytes.
// Every int result is a Windows system error code: 0 for success, 2 file
// not found, 3 path not found, 5 access denied, 21 not ready, ... No result
// may be dropped unseen: a caller that means to ignore one says so
// (static_cast<void>) and why.
class Folders {
public:
    virtual ~Folders() = default;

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
    // as they were, and so is a re-read that `readable` handed to `out`
    // (NameBlock::abandonReread), even when the listing failed midway.
    // `readable`, when given, is called once the folder is entered and can
    // be read, before its entries are: a caller may let go of what it held
    // from an earlier listing, so that the old and the new are not held
    // side by side, or hand that listing's files to `out` as a re-read
    // (NameBlock::beginReread).
    [[nodiscard]] virtual int enterAndList(const FolderPath& folder, FolderListing& out, Listed what,
                                           const std::function<void()>& readable = {}) = 0;

    // Attributes of a path (absolute, or relative to the current folder).
    [[nodiscard]] virtual int attributes(const std::string& path, std::uint32_t& out) = 0;

    // The current folder's normal files, sub-folders or both, unsorted. The
    // files are added to out.files, which may hold a re-read; the folders
    // replace out.folders. On failure out.folders is emptied, and so is
    // out.files, except for a re-read it holds: that goes back to what it
    // held when the re-read began (NameBlock::abandonReread).
    [[nodiscard]] virtual int listCurrentFolder(FolderListing& out, Listed what) = 0;
};

}  // namespace stampwell
