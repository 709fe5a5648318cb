#pragma once
// A point with real coordinates, in extended precision: a computed point of
// the picture (a circle's centre, in picture pixels, origin top-left, Y
// downwards) or of a calibrated plane (in the unit of its rectangle).
#include "common/extended.h"
#include "common/point.h"

namespace tolvara {

struct RealPoint {
    Extended x = 0;
    Extended y = 0;
    friend bool operator==(const RealPoint&, const RealPoint&) = default;
};

// A whole picture pixel as a real point (exact).
inline RealPoint toReal(TPoint p) { return RealPoint{static_cast<Extended>(p.X), static_cast<Extended>(p.Y)}; }

}  // namespace tolvara
