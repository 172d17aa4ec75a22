/*
 * Tests the window's title strip against one screen after another and accepts the place at the
 * first that shows enough of it.
 */
#include "app/StoredPlace.h"

#include <algorithm>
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
    const std::int64_t wide = std::min(width, GrabWidth);
    // Half the height, rounded up: 25 pixels ask for 13.
    const std::int64_t high = (std::max(titleBarHeight, 1) + 1) / 2;
    for (const Area& s : screens) {
        // Negative when the strip lies clear of the screen. On a screen spanning 0..1920, an
        // 800-wide window at 1850 shows 70 pixels, short of 100.
        const std::int64_t across =
            std::min(x + width, std::int64_t{s.left} + s.width) - std::max(x, std::int64_t{s.left});
        const std::int64_t down =
            std::min(y + titleBarHeight, std::int64_t{s.top} + s.height) - std::max(y, std::int64_t{s.top});
        if (across >= wide && down >= high)
            return place;
    }
    return std::nullopt;
}

}  // namespace stampwell
