/*
 * Reduces a selection to sorted ranges that neither overlap nor touch, so that count() can add up
 * their lengths without counting a row twice.
 */
#include "app/RunRows.h"

#include <algorithm>

namespace stampwell {

std::vector<RunRows::Range> RunRows::ranges(int count, bool selectedOnly, std::vector<Range> selected)
{
    std::vector<Range> out;
    if (count <= 0)
        return out;
    if (!selectedOnly) {
        out.emplace_back(0, count - 1);
        return out;
    }
    std::sort(selected.begin(), selected.end());
    for (Range r : selected) {
        r.first = std::max(r.first, 0);
        r.second = std::min(r.second, count - 1);
        if (r.first > r.second)
            continue;
        // Sorted by first row, a range can only join the last one kept: (0,2) and (3,5) touch and
        // become (0,5), while (0,9) swallows (3,5).
        if (!out.empty() && r.first <= out.back().second + 1)
            out.back().second = std::max(out.back().second, r.second);
        else
            out.push_back(r);
    }
    return out;
}

std::size_t RunRows::count() const
{
    std::size_t n = 0;
    for (const auto& [first, last] : ranges_)
        n += static_cast<std::size_t>(last - first) + 1;
    return n;
}

}  // namespace stampwell
