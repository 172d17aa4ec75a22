#pragma once

#include <functional>
#include <vector>

namespace stampwell {

// Which rows of the file list a pass of the run treats, in list order. The
// count is taken once: the rows are those of the list's last update.
class RunRows {
public:
    static std::vector<int> rows(int count, bool selectedOnly, const std::function<bool(int)>& isSelected);
};

}  // namespace stampwell
