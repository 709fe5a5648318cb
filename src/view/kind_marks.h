#pragma once
// The lines of an outline and of a circle, and the numbers of counted points,
// in view pixels: for the measurement in progress and for the rows drawn on
// the picture alike. They draw with the pen and brush as the caller set them.
#include <vector>

#include "measure/types.h"
#include "view/canvas.h"

namespace tolvara {

// A line from each corner to the next, and from the last back to the first
// when `closed`.
void drawOutlineSides(Canvas& canvas, const std::vector<TPoint>& corners, bool closed, int zoomPosition);

// The circle through the three points of `rim`, as a line round it; nothing
// with fewer points or when they are in line.
void drawCircleLine(Canvas& canvas, const std::vector<TPoint>& rim, int zoomPosition);

// Each point's number (1 for the first) in a label `labelHeight` high, right
// of the circle of `radius` view pixels drawn on it.
void drawPointNumbers(Canvas& canvas, const std::vector<TPoint>& points, int radius, int labelHeight,
                      int zoomPosition);

}  // namespace tolvara
