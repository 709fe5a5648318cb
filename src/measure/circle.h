#pragma once
// The circle through three points of the picture.
#include <optional>
#include <vector>

#include "common/extended.h"
#include "common/point.h"
#include "common/real_point.h"

namespace tolvara {

// Centre and radius in picture pixels (origin top-left, Y downwards).
struct Circle {
    RealPoint centre;
    Extended radius = 0;
};

// The circle through `a`, `b` and `c`, in extended precision; none when the
// three are in line or two of them coincide. That test is exact for any
// points of 32-bit coordinates: it is the sign of a difference of two
// products that the 64-bit mantissa holds exactly, so points nearly in line
// still give their (large) circle.
std::optional<Circle> circleThrough(TPoint a, TPoint b, TPoint c);

// `count` points evenly round `circle`, from the rightmost, the first not
// repeated at the end.
std::vector<RealPoint> pointsOnCircle(const Circle& circle, int count);

}  // namespace tolvara
