#pragma once
// The window's size and place on a screen when it first opens: the designed
// size where it fits, as much of it as the screen allows where not.
namespace tolvara {

// Where the window's frame goes on a screen whose available area is
// `available`, the frame adding `frameLeft`, `frameTop`, `frameRight` and
// `frameBottom` around the client area: the designed client size when it
// fits, otherwise as large as the area allows; centred, its top edge (the
// title bar) never above the area's.
struct WindowRect {
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};
struct WindowPlacement {
    WindowRect frame;   // the frame, title bar included
    int clientWidth = 0, clientHeight = 0;
    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};
WindowPlacement placeWindow(WindowRect available, int frameLeft, int frameTop, int frameRight, int frameBottom,
                            int designedWidth, int designedHeight);

}  // namespace tolvara
