#pragma once

#include "platform/Renames.h"

#include <string>
#include <utility>
#include <vector>

namespace stampwell::test {

// Renames through the real no-replace rename in the current folder, and
// remembers every rename asked of it. Subclasses override renameNoReplace
// to fail.
class RecordingRenames : public Renames {
public:
    std::vector<std::pair<std::string, std::string>> renames;

    int renameNoReplace(const std::string& oldName, const std::string& newName) override;
};

}  // namespace stampwell::test
