/*
 * Draws measurement shapes in view pixels. Outlines and point-number labels are built from points
 * mapped by correctPoint. Circles are polygons through the three rim points, with computed
 * vertices scaled and clamped by viewCoordinate.
 */
#include "view/kind_marks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "measure/circle.h"
#include "view/zoom.h"

namespace tolvara {

namespace {

// A computed picture position in view pixels, kept within the canvas's range
// (the circle through points nearly in line lies far out).
int viewCoordinate(Extended picture, int zoomPosition) {
    // The zoom is a percentage: 12.4 at 250 gives 31.
    const Extended v = std::nearbyint(picture * zoomPosition / 100);
    // Clamping to half of int's range keeps the cast defined however far out the centre lies.
    constexpr Extended kLimit = std::numeric_limits<int>::max() / 2;
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

// Sides enough for the line to look round at its size on the view.
int sidesFor(Extended viewRadius) {
    // Uses about one side per two view pixels of radius, kept between 24 and 720: radius 10 gives
    // 24, radius 1000 gives 500.
    return static_cast<int>(std::clamp<Extended>(std::ceil(viewRadius / 2), 24, 720));
}

}  // namespace

void drawOutlineSides(Canvas& canvas, const std::vector<TPoint>& corners, bool closed, int zoomPosition) {
    if (corners.size() < 2) return;
    const TPoint first = correctPoint(corners.front(), zoomPosition);
    canvas.moveTo(first.X, first.Y);
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const TPoint p = correctPoint(corners[i], zoomPosition);
        canvas.lineTo(p.X, p.Y);
    }
    if (closed) canvas.lineTo(first.X, first.Y);
}

void drawCircleLine(Canvas& canvas, const std::vector<TPoint>& rim, int zoomPosition) {
    if (rim.size() < 3) return;
    const std::optional<Circle> circle = circleThrough(rim[0], rim[1], rim[2]);
    if (!circle) return;
    const std::vector<RealPoint> round = pointsOnCircle(*circle, sidesFor(circle->radius * zoomPosition / 100));
    canvas.moveTo(viewCoordinate(round.front().x, zoomPosition), viewCoordinate(round.front().y, zoomPosition));
    // Running on to i == size wraps to round[0], which closes the polygon.
    for (std::size_t i = 1; i <= round.size(); ++i) {
        const RealPoint& p = round[i % round.size()];
        canvas.lineTo(viewCoordinate(p.x, zoomPosition), viewCoordinate(p.y, zoomPosition));
    }
}

void drawPointNumbers(Canvas& canvas, const std::vector<TPoint>& points, int radius, int labelHeight,
                      int zoomPosition) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        const TPoint p = correctPoint(points[i], zoomPosition);
        // The label starts two pixels right of the circle's edge, with a negative radius counted
        // as 0: at X 100 with radius 5 it starts at 107.
        const std::int64_t left = std::int64_t{p.X} + std::max(radius, 0) + 2;
        const std::int64_t top = std::int64_t{p.Y} - labelHeight / 2;
        constexpr std::int64_t kLimit = std::numeric_limits<int>::max() / 2;
        // The sums are made in 64 bits and clamped, so the cast to int is defined.
        canvas.drawLabel(static_cast<int>(std::clamp(left, -kLimit, kLimit)),
                         static_cast<int>(std::clamp(top, -kLimit, kLimit)), labelHeight, std::to_string(i + 1));
    }
}

}  // namespace tolvara
