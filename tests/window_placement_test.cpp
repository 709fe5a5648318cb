// The window on a small screen: as large as the area allows, its title bar on
// screen.
#include <gtest/gtest.h>

#include "ui/form/window_placement.h"

namespace tolvara {
namespace {

TEST(PlaceWindow, FitsTheAvailableAreaCentredWithItsTitleBarOnScreen) {
    const struct {
        WindowRect area;
        int left, top, right, bottom;
        WindowPlacement expected;
    } cases[] = {
        // A screen that holds the designed size: unchanged, centred.
        {{0, 0, 1920, 1080}, 4, 30, 4, 4, {{229, 101, 1462, 877}, 1454, 843}},
        // A laptop less its panel: as large as the area allows.
        {{0, 0, 1366, 740}, 4, 30, 4, 4, {{0, 0, 1366, 740}, 1358, 706}},
        // Wide enough but too short: the width stays, the frame's top stays on screen.
        {{0, 28, 1600, 700}, 0, 24, 0, 0, {{73, 28, 1454, 700}, 1454, 676}},
        // An area that does not start at the origin (a second screen).
        {{1920, 0, 1280, 1024}, 0, 0, 0, 0, {{1920, 90, 1280, 843}, 1280, 843}},
        // A frame taller than the area: no client area, never above the area.
        {{0, 0, 100, 20}, 10, 30, 10, 10, {{0, 0, 100, 40}, 80, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(placeWindow(c.area, c.left, c.top, c.right, c.bottom, 1454, 843), c.expected)
            << c.area.width << " x " << c.area.height;
}

}  // namespace
}  // namespace tolvara
