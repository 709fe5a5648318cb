// The circle through three points: known circles, an independent formula,
// and the triples that have none.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "measure/circle.h"

namespace tolvara {
namespace {

// The three points in each of their six orders.
std::vector<std::array<TPoint, 3>> orders(std::array<TPoint, 3> p) {
    // Sorting first matters: next_permutation stops once it wraps back to the sorted order, so
    // only a sorted start visits every order, six of them for distinct points.
    std::vector<std::array<TPoint, 3>> all;
    std::sort(p.begin(), p.end(), [](TPoint l, TPoint r) { return l.X != r.X ? l.X < r.X : l.Y < r.Y; });
    do all.push_back(p);
    while (std::next_permutation(p.begin(), p.end(),
                                 [](TPoint l, TPoint r) { return l.X != r.X ? l.X < r.X : l.Y < r.Y; }));
    return all;
}

TEST(CircleThrough, FindsCirclesOfWholeCentreAndRadiusExactly) {
    const struct {
        const char* name;
        std::array<TPoint, 3> points;
        Extended x, y, radius;
    } cases[] = {
        {"about_the_origin", {{{0, 10}, {10, 0}, {-10, 0}}}, 0, 0, 10},
        {"translated", {{{300, 320}, {320, 300}, {280, 300}}}, 300, 300, 20},
        {"on_a_3_4_5_triangle", {{{103, 204}, {96, 197}, {105, 200}}}, 100, 200, 5},
        {"right_angle_at_a_corner", {{{0, 0}, {40, 0}, {0, 30}}}, 20, 15, 25},
    };
    // The 3-4-5 case lies at offsets (3, 4), (−4, −3) and (5, 0) from (100, 200); the right-angle
    // case has its centre at the midpoint of the hypotenuse from (40, 0) to (0, 30), which is 50
    // long.
    for (const auto& c : cases) {
        ASSERT_EQ(orders(c.points).size(), 6u);
        // Every order of the points must give the same exact centre and radius, so the result may
        // not depend on which point comes first.
        for (const auto& p : orders(c.points)) {
            SCOPED_TRACE(testing::Message() << c.name << " from (" << p[0].X << ", " << p[0].Y << ") to ("
                                            << p[1].X << ", " << p[1].Y << ")");
            const std::optional<Circle> circle = circleThrough(p[0], p[1], p[2]);
            ASSERT_TRUE(circle.has_value());
            EXPECT_EQ(circle->centre.x, c.x);
            EXPECT_EQ(circle->centre.y, c.y);
            EXPECT_EQ(circle->radius, c.radius);
        }
    }
}

// The distance is taken in Extended, from a centre with real coordinates to a point with integer
// ones.
Extended distance(RealPoint p, TPoint q) {
    const Extended dx = p.x - q.X;
    const Extended dy = p.y - q.Y;
    return std::sqrt(dx * dx + dy * dy);
}

// The circumradius |AB| |BC| |CA| / (4 × the triangle's area): algebra unlike
// the function's, which finds the centre first.
Extended circumradius(TPoint A, TPoint B, TPoint C) {
    auto length = [](TPoint p, TPoint q) { return distance(toReal(p), q); };
    // The cross product of AB and AC, taken in Extended so that 32-bit differences and their
    // products stay exact; its absolute value is twice the triangle's area.
    const Extended twiceArea =
        std::fabs((static_cast<Extended>(B.X) - A.X) * (static_cast<Extended>(C.Y) - A.Y) -
                  (static_cast<Extended>(B.Y) - A.Y) * (static_cast<Extended>(C.X) - A.X));
    // Dividing by 2 × twiceArea gives the formula's 4 × area: for (0, 0), (40, 0), (0, 30), 40 ×
    // 50 × 30 / (2 × 1200) = 25.
    return length(A, B) * length(B, C) * length(C, A) / (2 * twiceArea);
}

TEST(CircleThrough, AgreesWithTheTrianglesCircumcircle) {
    constexpr std::int32_t kBig = 2147483647;  // 2^31 - 1
    const struct {
        const char* name;
        TPoint a, b, c;
        double tolerance;  // relative, for centre and radius
    } cases[] = {
        {"irrational", {0, 0}, {7, 1}, {2, 9}, 1e-17},
        {"obtuse_in_a_picture", {1203, 877}, {1519, 902}, {1664, 1040}, 1e-15},
        {"nearly_in_line_but_not", {0, 0}, {1, 0}, {100000, 1}, 1e-15},
        // The products of these differences need 62 bits: a Double would
        // round them and could find the points in line.
        {"nearly_in_line_at_the_32_bit_limit", {0, 0}, {kBig, kBig - 2}, {kBig - 1, kBig - 3}, 1e-8},
    };
    // Tolerances are relative to the radius, and looser for the triples that are nearly in line.
    for (const auto& c : cases) {
        const std::optional<Circle> circle = circleThrough(c.a, c.b, c.c);
        ASSERT_TRUE(circle.has_value()) << c.name;
        const Extended radius = circumradius(c.a, c.b, c.c);
        EXPECT_LE(std::fabs(circle->radius - radius), c.tolerance * radius) << c.name;
        // The centre is where the three points are at that distance.
        for (const TPoint p : {c.a, c.b, c.c})
            EXPECT_LE(std::fabs(distance(circle->centre, p) - radius), c.tolerance * radius)
                    << c.name << " at (" << p.X << ", " << p.Y << ")";
    }
}

TEST(CircleThrough, HasNoneForPointsInLineOrAlike) {
    constexpr std::int32_t kBig = 2147483647;  // 2^31 - 1
    const struct {
        const char* name;
        TPoint a, b, c;
    } cases[] = {
        {"diagonal", {0, 0}, {10, 10}, {20, 20}},
        {"horizontal_with_the_middle_last", {0, 5}, {-7, 5}, {3, 5}},
        {"vertical", {4, 1}, {4, 900}, {4, 30}},
        // Equal products of 61 bits.
        {"in_line_at_the_32_bit_limit", {0, 0}, {1073741823, 1073741821}, {2 * 1073741823, 2 * 1073741821}},
        {"in_line_across_the_whole_range", {-kBig, -kBig}, {0, 0}, {kBig, kBig}},
        {"first_and_second_alike", {5, 5}, {5, 5}, {9, 1}},
        {"second_and_third_alike", {5, 5}, {9, 1}, {9, 1}},
        {"first_and_third_alike", {9, 1}, {5, 5}, {9, 1}},
        {"all_alike", {3, 3}, {3, 3}, {3, 3}},
    };
    // In the 61-bit case both products equal 1073741823 × 2 × 1073741821, so the points lie
    // exactly in line; in the whole-range case differences between the end points reach 2^32 − 2,
    // past the 32-bit range, and still no circle may come back.
    for (const auto& c : cases) EXPECT_FALSE(circleThrough(c.a, c.b, c.c).has_value()) << c.name;
}

}  // namespace
}  // namespace tolvara
