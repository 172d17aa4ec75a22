#pragma once

#include "platform/FileDescriptor.h"

#include <functional>
#include <span>
#include <string>

namespace stampwell {

// A folder a walk reached, held open (O_PATH), or the Windows system error
// code of the step that stopped it.
struct WalkedFolder {
    FileDescriptor folder;
    int error = 0;  // 0 exactly when `folder` is open
};

// What a walk does beyond opening folders one after the other.
struct FolderWalkRules {
    // The names are as folders store them (a FolderPath's): "." and ".."
    // are refused (123), not followed.
    bool storedNames = false;
    // The last name may be something other than a folder (a file): the
    // walk then ends at the folder that holds it. It is only looked at
    // (O_PATH), so a FIFO or a device is never opened.
    bool lastMayBeFile = false;
    // A folder on the way that does not exist is made, mode 0700.
    bool makeMissing = false;
    // Links on the way are followed only where the user who runs the
    // program (its effective id) or root owns them: another user's link,
    // which that user may aim anywhere, refuses the walk (5), as the
    // kernel's protected_symlinks does in shared folders. A link's text is
    // read from the very entry whose owner was looked at.
    bool ownLinksOnly = false;
    // Gives the name to open in a folder for the name walked, as the folder
    // stores it; called with each folder on the way, before the name is
    // opened in it.
    std::function<std::string(int folder, const std::string& name)> nameIn;
};

// Reaches a folder one name at a time, each opened in the folder before
// (openat), never through a whole path text: a folder may lie deeper than
// any path the system takes, and a name may hold "\". Links on the way are
// followed (see ownLinksOnly). Every name is one name: an empty one, or one with "/" or a NUL
// byte in it, is refused (123).
class FolderWalk {
public:
    // Opens `start` (a folder's path text: "/", "." or a mount point) and
    // walks `names` from there.
    [[nodiscard]] static WalkedFolder open(const std::string& start, std::span<const std::string> names,
                                           const FolderWalkRules& rules);
    [[nodiscard]] static WalkedFolder open(const std::string& start, std::span<const std::string> names);
};

}  // namespace stampwell
