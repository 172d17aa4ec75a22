#include "app/RunRows.h"

namespace stampwell {

std::vector<int> RunRows::rows(int count, bool selectedOnly, const std::function<bool(int)>& isSelected)
{
    std::vector<int> out;
    for (int i = 0; i < count; ++i)
        if (!selectedOnly || isSelected(i))
            out.push_back(i);
    return out;
}

}  // namespace stampwell
