#pragma once

#include "support/RefusingPlatform.h"

#include <string>
#include <utility>
#include <vector>

namespace stampwell::test {

// A platform that can only rename, through the real no-replace rename in the
// current folder, and remembers every rename asked of it. Everything else
// answers "not supported". Subclasses override renameNoReplace to fail.
class RenameOnlyPlatform : public RefusingPlatform {
public:
    std::vector<std::pair<std::string, std::string>> renames;

    int renameNoReplace(const std::string& oldName, const std::string& newName) override;
};

}  // namespace stampwell::test
