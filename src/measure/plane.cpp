#include "measure/plane.h"

#include <algorithm>
#include <cmath>

#include <Eigen/Dense>

namespace tolvara {

namespace {

using Matrix3 = Eigen::Matrix<Extended, 3, 3>;

// The turn at `b` going from `a` through `b` to `c`: positive one way, negative
// the other, zero when the three are in line or two are alike. For whole
// pixels each product is an integer the 64-bit mantissa holds exactly, and a
// rounded difference is zero exactly when its operands are equal.
Extended turn(RealPoint a, RealPoint b, RealPoint c) {
    return (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
}

// A rectangle's corners seen in perspective make a convex quadrilateral:
// its four turns all go the same way.
bool isConvex(const std::array<RealPoint, 4>& p) {
    int left = 0, right = 0;
    for (int i = 0; i < 4; ++i) {
        const Extended t = turn(p[i], p[(i + 1) % 4], p[(i + 2) % 4]);
        if (!std::isfinite(t)) return false;
        left += t > 0;
        right += t < 0;
    }
    return left == 4 || right == 4;
}

// The similarity taking the corners to their centroid at the origin and an
// average distance of sqrt(2) from it, which keeps the linear system well
// conditioned whatever the picture's size.
Matrix3 normalising(const std::array<RealPoint, 4>& p) {
    const Extended cx = (p[0].x + p[1].x + p[2].x + p[3].x) / 4;
    const Extended cy = (p[0].y + p[1].y + p[2].y + p[3].y) / 4;
    Extended mean = 0;
    for (const RealPoint& q : p) mean += std::hypot(q.x - cx, q.y - cy) / 4;
    const Extended k = std::sqrt(2.0L) / mean;
    Matrix3 t;
    t << k, 0, -k * cx, 0, k, -k * cy, 0, 0, 1;
    return t;
}

using Vector3 = Eigen::Matrix<Extended, 3, 1>;

// The map taking the four points to the unit square's corners in order,
// solved for its eight entries with the last one 1: the points' centroid,
// inside the quadrilateral, never maps to infinity, so that entry is never 0.
std::optional<Matrix3> toUnitSquare(const std::array<Vector3, 4>& p) {
    const Extended unit[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Eigen::Matrix<Extended, 8, 8> a;
    Eigen::Matrix<Extended, 8, 1> b;
    for (int i = 0; i < 4; ++i) {
        const Extended x = p[i](0), y = p[i](1), u = unit[i][0], v = unit[i][1];
        a.row(2 * i) << x, y, 1, 0, 0, 0, -x * u, -y * u;
        a.row(2 * i + 1) << 0, 0, 0, x, y, 1, -x * v, -y * v;
        b(2 * i) = u;
        b(2 * i + 1) = v;
    }
    const Eigen::FullPivLU<Eigen::Matrix<Extended, 8, 8>> lu(a);
    if (!lu.isInvertible()) return std::nullopt;
    const Eigen::Matrix<Extended, 8, 1> s = lu.solve(b);
    Matrix3 m;
    m << s(0), s(1), s(2), s(3), s(4), s(5), s(6), s(7), 1;
    return m;
}

// Whether `h` takes each corner within a billionth of the rectangle's size
// of its own. A quadrilateral all but a triangle, far larger than any
// picture, leaves a system the arithmetic cannot solve: every length
// measured on what it gives would be wrong.
bool mapsBack(const Matrix3& h, const std::array<RealPoint, 4>& corners, Extended width, Extended height) {
    const Extended tolerance = 1e-9L * std::max(width, height);
    const Extended target[4][2] = {{0, 0}, {width, 0}, {width, height}, {0, height}};
    for (int i = 0; i < 4; ++i) {
        const Vector3 q = h * Vector3(corners[i].x, corners[i].y, 1);
        if (!(q(2) > 0 && std::fabs(q(0) / q(2) - target[i][0]) <= tolerance &&
              std::fabs(q(1) / q(2) - target[i][1]) <= tolerance))
            return false;
    }
    return true;
}

}  // namespace

// Eigen does its own arithmetic, without the program's checks at each
// operation; the finished map is checked instead, and a map that does not
// check is no plane.
std::optional<Homography> planeOfRectangle(const std::array<RealPoint, 4>& corners, Extended width,
                                           Extended height) {
    if (!(width > 0 && height > 0 && std::isfinite(width) && std::isfinite(height))) return std::nullopt;
    if (!isConvex(corners)) return std::nullopt;

    const Matrix3 t = normalising(corners);
    std::array<Vector3, 4> normalised;
    for (int i = 0; i < 4; ++i) normalised[i] = t * Vector3(corners[i].x, corners[i].y, 1);
    const std::optional<Matrix3> unitMap = toUnitSquare(normalised);
    if (!unitMap) return std::nullopt;
    Matrix3 size = Matrix3::Identity();
    size(0, 0) = width;
    size(1, 1) = height;
    Matrix3 h = size * *unitMap * t;

    const Extended w0 = h(2, 0) * corners[0].x + h(2, 1) * corners[0].y + h(2, 2);
    if (!(std::isfinite(w0) && w0 != 0)) return std::nullopt;
    h /= w0;
    if (!h.allFinite() || !mapsBack(h, corners, width, height)) return std::nullopt;

    Homography result;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) result.m[r][c] = h(r, c);
    return result;
}

RealPoint ontoPlane(const Homography& h, RealPoint p) {
    using namespace ext;
    const auto& m = h.m;
    auto row = [&](int r) { return add(add(mul(m[r][0], p.x), mul(m[r][1], p.y)), m[r][2]); };
    const Extended w = row(2);
    return RealPoint{div(row(0), w), div(row(1), w)};
}

}  // namespace tolvara
