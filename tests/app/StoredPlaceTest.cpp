/*
 * Checks where StoredPlace::placeFor lets a window reopen. It gets a stored left and top, either
 * of which may be missing, the place the window has before it is shown, the size of the title bar
 * and the screens, and answers with a point, or with nothing when too little of the title bar
 * would be in reach. A narrow window has a test of its own; the rest is a table of Case rows that
 * run one by one through StoredPlaceTest.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>

#include "app/StoredPlace.h"

using namespace stampwell;

namespace {

using Point = StoredPlace::Point;
using Area = StoredPlace::Area;

// No place means that the row expects a refusal. Left and top are separate optionals because one
// may be stored without the other; the missing one is then expected from the 0, 0 the test passes
// in.
struct Case {
    const char* name;
    std::optional<int> left;
    std::optional<int> top;
    std::vector<Area> screens;
    std::optional<Point> place;
};

// GoogleTest finds this by argument-dependent lookup, so a failing row shows its name and not a
// dump of the struct's bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class StoredPlaceTest : public testing::TestWithParam<Case> {};

// The window stands at 0, 0 before it is shown; it is 487 wide and its
// title bar 20 high. A narrow window needs all of its width on a screen.
TEST(StoredPlaceNarrow, NeedsAllOfANarrowTitleBar)
{
    // At 1860 the 60 pixels end exactly at 1920; at 1861 one pixel hangs over the edge, and that
    // already refuses the place.
    const std::vector<Area> screen = {{0, 0, 1920, 1080}};
    EXPECT_EQ(StoredPlace::placeFor(1860, 10, Point{0, 0}, 60, 20, screen), (Point{1860, 10}));
    EXPECT_EQ(StoredPlace::placeFor(1861, 10, Point{0, 0}, 60, 20, screen), std::nullopt);
}

TEST_P(StoredPlaceTest, TakesAStoredPlaceWhereTheTitleBarCanBeGrabbed)
{
    const Case& c = GetParam();
    const auto place = StoredPlace::placeFor(c.left, c.top, Point{0, 0}, 487, 20, c.screens);
    // ASSERT leaves the test on a mismatch, so c.place is read below only when both sides hold a
    // point.
    ASSERT_EQ(place.has_value(), c.place.has_value());
    if (place) {
        EXPECT_EQ(place->left, c.place->left);
        EXPECT_EQ(place->top, c.place->top);
    }
}

const std::vector<Area> OneScreen = {{0, 0, 1920, 1080}};
// A second screen to the left of the first, and a little lower.
const std::vector<Area> TwoScreens = {{0, 0, 1920, 1080}, {-1280, 200, 1280, 1024}};

// Rows come in pairs around each limit. On the right 1920 - 1820 = 100 pixels pass and 1821 leaves
// 99; on the left -387 + 487 = 100 passes and -388 leaves 99. At the top -10 + 20 leaves 10 rows
// of the bar, -11 leaves 9. INT_MAX + 487 does not fit an int, so that row needs arithmetic that
// copes with it. The names become test names and must be unique.
INSTANTIATE_TEST_SUITE_P(Places, StoredPlaceTest,
                         testing::Values(Case{"Stored", 279, 98, OneScreen, Point{279, 98}},
                                         Case{"ZeroIsAPlaceLikeAnyOther", 0, 0, OneScreen, Point{0, 0}},
                                         Case{"NoneStored", std::nullopt, std::nullopt, OneScreen, std::nullopt},
                                         Case{"OnlyLeftStored", 40, std::nullopt, OneScreen, Point{40, 0}},
                                         Case{"OnlyTopStored", std::nullopt, 70, OneScreen, Point{0, 70}},
                                         Case{"PartlyOffTheLeftEdge", -30, 64, OneScreen, Point{-30, 64}},
                                         // 100 pixels of the title bar across, half its
                                         // height down: enough to grab it.
                                         Case{"GrabJustOnTheRightEdge", 1820, 500, OneScreen, Point{1820, 500}},
                                         Case{"TooLittleOnTheRightEdge", 1821, 500, OneScreen, std::nullopt},
                                         Case{"OnePixelOnTheRightEdge", 1919, 500, OneScreen, std::nullopt},
                                         Case{"GrabJustOnTheLeftEdge", -387, 500, OneScreen, Point{-387, 500}},
                                         Case{"TooLittleOnTheLeftEdge", -388, 500, OneScreen, std::nullopt},
                                         Case{"OnePixelOnTheLeftEdge", -486, 500, OneScreen, std::nullopt},
                                         Case{"HalfTheTitleBarBelowTheTop", 100, -10, OneScreen, Point{100, -10}},
                                         Case{"LessThanHalfBelowTheTop", 100, -11, OneScreen, std::nullopt},
                                         Case{"OneRowBelowTheTop", 100, -19, OneScreen, std::nullopt},
                                         Case{"TitleBarAboveTheScreen", 100, -20, OneScreen, std::nullopt},
                                         Case{"HalfTheTitleBarAboveTheBottom", 100, 1070, OneScreen, Point{100, 1070}},
                                         Case{"LessThanHalfAboveTheBottom", 100, 1071, OneScreen, std::nullopt},
                                         Case{"TitleBarBelowTheScreen", 100, 1080, OneScreen, std::nullopt},
                                         Case{"OnePixelInTheBottomRightCorner", 1919, 1079, OneScreen, std::nullopt},
                                         Case{"FarOff", 99999, 99999, OneScreen, std::nullopt},
                                         Case{"EndsOfTheRange", INT_MAX, INT_MIN, OneScreen, std::nullopt},
                                         Case{"OnASecondScreen", -1000, 300, TwoScreens, Point{-1000, 300}},
                                         Case{"WhereTheSecondScreenWas", -1000, 300, OneScreen, std::nullopt},
                                         Case{"InTheGapBesideTheSecondScreen", -1000, 100, TwoScreens, std::nullopt},
                                         Case{"NoScreenAtAll", 10, 10, {}, std::nullopt},
                                         // 1440 x 900: one pixel in the corner is out of reach.
                                         Case{"CornerOfASmallScreen", 1439, 899, {{0, 0, 1440, 900}}, std::nullopt}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
