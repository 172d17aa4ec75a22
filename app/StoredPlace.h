#pragma once

#include <optional>
#include <vector>

namespace stampwell {

// Where a window place read from the settings file puts the window. Each
// stored coordinate is used as it is, whatever its value; a coordinate that
// is not stored (or not a whole number) stays where the window is. Only
// when neither is stored, or when the window's title bar would lie on no
// screen there, is the window left where the desktop places it: a place
// from another screen layout must not hide the window out of reach.
class StoredPlace {
public:
    struct Point {
        int left = 0;
        int top = 0;
        bool operator==(const Point&) const = default;
    };
    // A screen's area on the desktop, in pixels.
    struct Area {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
    };

    // `current`: where the window stands; `width` and `titleBarHeight`: the
    // strip along its top edge that must meet a screen.
    static std::optional<Point> placeFor(std::optional<int> left, std::optional<int> top, Point current, int width,
                                         int titleBarHeight, const std::vector<Area>& screens);
};

}  // namespace stampwell
