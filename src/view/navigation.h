#pragma once
// Moving about the picture: the zoom steps of the wheel and the keys, the
// zoom that fits the picture in the view, and the scroll that keeps the
// picture pixel under the pointer where it was when the zoom changes.
#include "measure/types.h"

namespace tolvara {

// The zoom the keys and the wheel move within: 0 would leave nothing to see.
inline constexpr int kMinNavigationZoom = 1;
inline constexpr int kMaxNavigationZoom = 100;
// Track-bar steps of one wheel notch (Ctrl+wheel) and of one zoom key.
inline constexpr int kWheelZoomStep = 5;
inline constexpr int kKeyZoomStep = 10;

// `position` moved by `steps` (any sign) of `step` each, kept within
// kMinNavigationZoom ... kMaxNavigationZoom.
int steppedZoom(int position, int steps, int step);

// The largest zoom at which the whole zoomed picture (zoomedLength of each
// side) fits `areaWidth` x `areaHeight`, the view without scroll bars; at
// least kMinNavigationZoom, even when nothing fits. An empty picture gives 100.
int fitZoom(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight);

// A scroll position of the view, both axes.
struct ScrollOffset {
    int x = 0, y = 0;
    friend bool operator==(const ScrollOffset&, const ScrollOffset&) = default;
};

// The scroll after the zoom went from `oldZoom` to `newZoom` with the pointer
// at `pointer` (view client pixels, from the top-left of the visible part),
// the view scrolled to `oldScroll` before: the picture point under the
// pointer (a real picture position, not rounded) lands under it again,
// rounded to the nearest view pixel. Kept within 0 ... `maxScroll` on each
// axis (the scroll range at the new zoom). An old zoom of 0 keeps the top-left.
ScrollOffset zoomAtPointScroll(int oldZoom, int newZoom, TPoint pointer, ScrollOffset oldScroll,
                               ScrollOffset maxScroll);

}  // namespace tolvara
