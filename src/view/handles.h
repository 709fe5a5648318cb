#pragma once
// The handles of the finished measurements drawn on the picture: each of
// their points, which a press within reach takes hold of to move.
#include <optional>
#include <string>

#include "measure/results.h"
#include "view/canvas.h"

namespace tolvara {

// How near a point the pointer takes hold of it, in view pixels.
inline constexpr int kHandleReach = 6;

// A point of a measurement: its row in the results and its place among the
// row's points.
struct HandleHit {
    int rowIndex = 0;
    int point = 0;
    friend bool operator==(const HandleHit&, const HandleHit&) = default;
};

// The handle under view pixel (x, y) at `zoomPosition`: the point within
// kHandleReach of it, the nearest when several are (the first in table order
// among equals), among the measurements of `picture` (file name without
// folder) shown turned as `turn`. The chain still growing is no finished
// measurement and has none.
std::optional<HandleHit> handleAt(const MeasureResults& results, const std::string& picture, int turn,
                                  int zoomPosition, int x, int y);

// A handle drawn as a small square on the view position of picture point `p`,
// in the selection's colour when `selected`; the pen is left as the square
// leaves it.
void drawHandle(Canvas& canvas, TPoint p, int zoomPosition, bool selected);

}  // namespace tolvara
