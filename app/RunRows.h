#pragma once

#include <utility>
#include <vector>

namespace stampwell {

// Which rows of the file list a pass of the run treats, in list order. The
// count is taken once: the rows are those of the list's last update.
class RunRows {
public:
    // First and last row of a run of rows, both included.
    using Range = std::pair<int, int>;

    // Every row as one range, or the selected ones: the selection's ranges in
    // any order, overlapping or not, sorted, joined and cut to the count.
    // The cost follows the ranges, not the rows.
    static std::vector<Range> ranges(int count, bool selectedOnly, std::vector<Range> selected);
};

}  // namespace stampwell
