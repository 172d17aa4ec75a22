#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace stampwell {

// Which rows of the file list a pass of the run treats, in list order, and
// their names. The rows are those of the list's last update: nothing reads
// the list again during a run.
class RunRows {
public:
    // First and last row of a run of rows, both included.
    using Range = std::pair<int, int>;
    // The bare file name of a row, as the list holds it.
    using NameOf = std::function<std::string_view(int row)>;

    // Every row as one range, or the selected ones: the selection's ranges in
    // any order, overlapping or not, sorted, joined and cut to the count.
    // The cost follows the ranges, not the rows.
    static std::vector<Range> ranges(int count, bool selectedOnly, std::vector<Range> selected);

    RunRows(std::vector<Range> ranges, NameOf nameOf) : ranges_(std::move(ranges)), nameOf_(std::move(nameOf)) {}

    // How many rows the pass treats.
    std::size_t count() const;

    // Hands the name of each row to `treat`, in list order, until it answers
    // false. One buffer serves every name: most are too long to be kept
    // inside a string, and a string per row would be a heap block per file.
    template <typename Treat>
    void forEachName(Treat&& treat) const
    {
        std::string name;
        for (const auto& [first, last] : ranges_)
            for (int row = first; row <= last; ++row) {
                name.assign(nameOf_(row));
                if (!treat(static_cast<const std::string&>(name)))
                    return;
            }
    }

private:
    std::vector<Range> ranges_;
    NameOf nameOf_;
};

}  // namespace stampwell
