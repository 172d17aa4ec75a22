/*
 * Notes both names before passing them to the real rename, so refused requests are listed too.
 */
#include "RecordingRenames.h"

#include "platform/NoReplaceRename.h"

namespace stampwell::test {

int RecordingRenames::renameNoReplace(const std::string& oldName, const std::string& newName)
{
    renames.emplace_back(oldName, newName);
    return NoReplaceRename::rename(oldName, newName);
}

}  // namespace stampwell::test
