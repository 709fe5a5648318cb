#include "measure/outline.h"

#include <cmath>
#include <cstdint>

#include "measure/distance.h"

namespace tolvara {

Extended outlineArea(const std::vector<TPoint>& corners, double scale) {
    if (corners.size() < 3) return 0;
    using namespace ext;
    // Coordinates relative to the first corner: the first and last terms
    // vanish, and each product of two differences within a picture is an
    // integer the 64-bit mantissa holds exactly.
    const TPoint origin = corners.front();
    auto dx = [&](const TPoint& p) { return static_cast<Extended>(static_cast<std::int64_t>(p.X) - origin.X); };
    auto dy = [&](const TPoint& p) { return static_cast<Extended>(static_cast<std::int64_t>(p.Y) - origin.Y); };
    Extended twice = 0;
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        const TPoint& p = corners[i];
        const TPoint& q = corners[i + 1];
        twice = add(twice, sub(mul(dx(p), dy(q)), mul(dx(q), dy(p))));
    }
    const Extended s = scale;
    return mul(mul(std::fabs(twice), 0.5L), mul(s, s));
}

double outlinePerimeter(const std::vector<TPoint>& corners, double scale) {
    double m = 0;
    if (corners.size() < 2) return m;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const TPoint& a = corners[i];
        const TPoint& b = corners[(i + 1) % corners.size()];
        const Extended length =
            Hypot(static_cast<std::int64_t>(a.X) - b.X, static_cast<std::int64_t>(a.Y) - b.Y);
        m = ext::toDouble(ext::add(ext::mul(length, scale), m));
    }
    return m;
}

}  // namespace tolvara
