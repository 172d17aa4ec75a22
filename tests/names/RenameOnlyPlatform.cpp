/*
 * Lists each request first and then returns the real rename's code unchanged, success or not.
 */
#include "RenameOnlyPlatform.h"

#include "platform/NoReplaceRename.h"

namespace stampwell::test {

int RenameOnlyPlatform::renameNoReplace(const std::string& oldName, const std::string& newName)
{
    renames.emplace_back(oldName, newName);
    return NoReplaceRename::rename(oldName, newName);
}

}  // namespace stampwell::test
