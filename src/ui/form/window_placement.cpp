/*
 * Sizes and centres the window's frame on a screen area, applying one clamping rule per axis,
 * width first, then height.
 */
#include "ui/form/window_placement.h"

#include <algorithm>

namespace tolvara {

namespace {
// One axis: the length that fits and where it starts.
void placeAxis(int areaStart, int areaLength, int frameBefore, int frameAfter, int designed, int& start,
               int& frameLength, int& client) {
    // With an area of 1000 and frames of 5 and 5, a designed 800 gives client 800, frame 810 and
    // start +95, while a designed 1200 gives client 990 and start +0.
    client = std::max(0, std::min(designed, areaLength - frameBefore - frameAfter));
    frameLength = client + frameBefore + frameAfter;
    start = areaStart + (areaLength - frameLength) / 2;
    // If the frames alone overflow the area, this keeps the frame's left or top edge, and so its
    // title bar, inside the area.
    start = std::max(start, areaStart);
}
}  // namespace

WindowPlacement placeWindow(WindowRect available, int frameLeft, int frameTop, int frameRight, int frameBottom,
                            int designedWidth, int designedHeight) {
    WindowPlacement p;
    placeAxis(available.left, available.width, frameLeft, frameRight, designedWidth, p.frame.left, p.frame.width,
              p.clientWidth);
    placeAxis(available.top, available.height, frameTop, frameBottom, designedHeight, p.frame.top, p.frame.height,
              p.clientHeight);
    return p;
}

}  // namespace tolvara
