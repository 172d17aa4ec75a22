#pragma once

#include <optional>
#include <vector>

namespace stampwell {

// Where a window place read from the settings file puts the window. Each
// stored coordinate is used as it is, whatever its value; a coordinate that
// is not stored (or not a whole number) stays where the window is. Only
// when neither is stored, or when too little of the window's title bar to
// grab it would lie on a screen there, is the window left where the desktop
// places it: a place from another screen layout must not leave the window
// out of reach.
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

    // A piece of the title bar this wide (all of it for a narrower window)
    // and half its height, on one screen, is enough to grab it.
    static constexpr int GrabWidth = 100;

    // `current`: where the window stands; `width` and `titleBarHeight`: the
    // strip along its top edge that must lie on a screen enough to grab.
    static std::optional<Point> placeFor(std::optional<int> left, std::optional<int> top, Point current, int width,
                                         int titleBarHeight, const std::vector<Area>& screens);
};

}  // namespace stampwell
