#include "measure/circle.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace tolvara {

std::optional<Circle> circleThrough(TPoint a, TPoint b, TPoint c) {
    using namespace ext;
    // Relative to `a`: differences of 32-bit coordinates are exact in 64 bits,
    // and so are their products below 2^64 in the extended mantissa.
    const Extended bx = static_cast<std::int64_t>(b.X) - a.X;
    const Extended by = static_cast<std::int64_t>(b.Y) - a.Y;
    const Extended cx = static_cast<std::int64_t>(c.X) - a.X;
    const Extended cy = static_cast<std::int64_t>(c.Y) - a.Y;
    // Twice the signed area of the triangle: rounding keeps a difference
    // zero exactly when the products are equal.
    const Extended cross = sub(mul(bx, cy), mul(by, cx));
    if (cross == 0) return std::nullopt;
    const Extended b2 = add(mul(bx, bx), mul(by, by));
    const Extended c2 = add(mul(cx, cx), mul(cy, cy));
    const Extended d = mul(2.0L, cross);
    const Extended ux = div(sub(mul(cy, b2), mul(by, c2)), d);
    const Extended uy = div(sub(mul(bx, c2), mul(cx, b2)), d);
    return Circle{RealPoint{add(a.X, ux), add(a.Y, uy)}, sqrt(add(mul(ux, ux), mul(uy, uy)))};
}

std::vector<RealPoint> pointsOnCircle(const Circle& circle, int count) {
    std::vector<RealPoint> points;
    for (int i = 0; i < count; ++i) {
        const Extended turn = 2 * std::numbers::pi_v<Extended> * i / count;
        points.push_back(RealPoint{circle.centre.x + circle.radius * std::cos(turn),
                                   circle.centre.y + circle.radius * std::sin(turn)});
    }
    return points;
}

}  // namespace tolvara
