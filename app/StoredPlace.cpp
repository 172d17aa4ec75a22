#include "app/StoredPlace.h"

#include <cstdint>

namespace stampwell {

std::optional<StoredPlace::Point> StoredPlace::placeFor(std::optional<int> left, std::optional<int> top, Point current,
                                                        int width, int titleBarHeight, const std::vector<Area>& screens)
{
    if (!left && !top)
        return std::nullopt;
    const Point place{left.value_or(current.left), top.value_or(current.top)};
    // In 64 bits: a stored value may lie near the end of the 32-bit range.
    const std::int64_t x = place.left;
    const std::int64_t y = place.top;
    for (const Area& s : screens) {
        if (x < std::int64_t{s.left} + s.width && x + width > s.left && y < std::int64_t{s.top} + s.height
            && y + titleBarHeight > s.top)
            return place;
    }
    return std::nullopt;
}

}  // namespace stampwell
