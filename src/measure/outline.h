#pragma once
// The area and perimeter of an outline: a closed polygon of picture pixels,
// its corners in order round it (either direction), the last joined to the
// first.
#include <vector>

#include "common/extended.h"
#include "common/point.h"

namespace tolvara {

// The enclosed area in square mm with `scale` mm per picture pixel: half the
// absolute shoelace sum over the corners, times the scale squared, all in
// extended precision. The sum is taken from the first corner, so that its
// products stay exact for every picture size in use and the area does not
// depend on where the outline lies in the picture. A self-crossing outline
// gives the absolute shoelace value (its lobes of opposite turn subtract);
// fewer than three corners enclose nothing and give 0. Meaningless without a
// scale (a negative one is squared like any other).
Extended outlineArea(const std::vector<TPoint>& corners, double scale);

// The length in mm of the closed polyline through the corners, back to the
// first, with `scale` mm per picture pixel: each side's distance (Hypot)
// times the scale, added to a total held as a Double after each side, as a
// chain's total is. Two corners give the segment there and back; fewer give 0.
// Meaningless without a scale.
double outlinePerimeter(const std::vector<TPoint>& corners, double scale);

}  // namespace tolvara
