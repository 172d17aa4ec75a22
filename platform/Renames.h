#pragma once

#include <string>

namespace stampwell {

// Renaming a file of the current folder. The result is a Windows system
// error code: 0 for success, 2 file not found, 5 access denied, 80 file
// exists, ... No result may be dropped unseen: a caller that means to
// ignore one says so (static_cast<void>) and why.
class Renames {
public:
    virtual ~Renames() = default;

    // Renames within the current folder, never replacing another file. A new
    // name that differs only in case on a case-insensitive volume renames
    // the same file. 80 (file exists) when the new name is taken.
    [[nodiscard]] virtual int renameNoReplace(const std::string& oldName, const std::string& newName) = 0;

    // renameNoReplace, also telling where a change of case that goes
    // through a temporary name left the file when it could give it neither
    // the new name nor the old one back: leftAt gets that temporary name,
    // and is emptied otherwise. This default cannot tell.
    [[nodiscard]] virtual int renameNoReplaceLeftAt(const std::string& oldName, const std::string& newName,
                                                    std::string& leftAt)
    {
        leftAt.clear();
        return renameNoReplace(oldName, newName);
    }
};

}  // namespace stampwell
