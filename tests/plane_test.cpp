// The plane of a rectangle seen in perspective, recovered from its corners.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "common/errors.h"
#include "measure/plane.h"

namespace tolvara {
namespace {

constexpr Extended kWidth = 210;
constexpr Extended kHeight = 297;

// A known perspective, plane (mm) to picture (pixels): the camera's view of
// the rectangle, from which the tests make its corners.
struct View {
    const char* name;
    Extended g[3][3];
};

RealPoint seen(const View& view, RealPoint q) {
    const auto& g = view.g;
    const Extended w = g[2][0] * q.x + g[2][1] * q.y + g[2][2];
    return {(g[0][0] * q.x + g[0][1] * q.y + g[0][2]) / w, (g[1][0] * q.x + g[1][1] * q.y + g[1][2]) / w};
}

const View kViews[] = {
    // Parallel top and bottom, the far side narrower: a tilt about the horizontal axis.
    {"trapezoid_tilted_about_the_horizontal_axis", {{20, 0, 1000}, {0, 12, 800}, {0, 0.002L, 1}}},
    {"trapezoid_tilted_about_the_vertical_axis", {{9, 0, 700}, {0, 9, 400}, {0.0031L, 0, 1}}},
    // 6000 x 4000 pixels, tilted both ways and turned.
    {"tilted_both_ways_and_turned", {{14.1L, -4.2L, 2600}, {3.9L, 11.3L, 900}, {0.0011L, 0.0024L, 1}}},
    {"steep_about_both_axes", {{25, 2, 1500}, {-1.5L, 18, 300}, {0.0052L, 0.0047L, 1}}},
};

const RealPoint kRectangle[4] = {{0, 0}, {kWidth, 0}, {kWidth, kHeight}, {0, kHeight}};

Extended dot(RealPoint a, RealPoint b) { return a.x * b.x + a.y * b.y; }
RealPoint minus(RealPoint a, RealPoint b) { return {a.x - b.x, a.y - b.y}; }
RealPoint unitAlong(RealPoint from, RealPoint to) {
    const RealPoint d = minus(to, from);
    const Extended length = std::sqrt(dot(d, d));
    return {d.x / length, d.y / length};
}

void expectNear(RealPoint actual, RealPoint expected, Extended tolerance, const char* what) {
    EXPECT_LE(std::fabs(actual.x - expected.x), tolerance)
            << what << ": x " << static_cast<double>(actual.x) << " for " << static_cast<double>(expected.x);
    EXPECT_LE(std::fabs(actual.y - expected.y), tolerance)
            << what << ": y " << static_cast<double>(actual.y) << " for " << static_cast<double>(expected.y);
}

class PlaneOfView : public ::testing::TestWithParam<View> {};

// From each corner, both ways round: the first corner is the plane's origin,
// the first side its x axis and the second its y axis. Corners and inner
// points of the rectangle, seen through the view, go back where they are on
// it in that frame.
TEST_P(PlaneOfView, RecoversTheRectangleFromEachCornerBothWaysRound) {
    const View& view = GetParam();
    const RealPoint inner[] = {{105, 148.5L}, {1, 1}, {209, 296}, {37.25L, 250.5L}, {180, 20}};
    for (int direction : {1, 3}) {
        for (int start = 0; start < 4; ++start) {
            std::array<RealPoint, 4> truth, corners;
            for (int k = 0; k < 4; ++k) {
                truth[k] = kRectangle[(start + k * direction) % 4];
                corners[k] = seen(view, truth[k]);
            }
            const Extended width = std::sqrt(dot(minus(truth[1], truth[0]), minus(truth[1], truth[0])));
            const Extended height = std::sqrt(dot(minus(truth[2], truth[1]), minus(truth[2], truth[1])));
            const RealPoint xAxis = unitAlong(truth[0], truth[1]), yAxis = unitAlong(truth[1], truth[2]);
            auto onPlane = [&](RealPoint q) { return RealPoint{dot(minus(q, truth[0]), xAxis), dot(minus(q, truth[0]), yAxis)}; };
            SCOPED_TRACE(testing::Message() << "from corner " << start << (direction == 1 ? " forwards" : " backwards"));

            const std::optional<Homography> h = planeOfRectangle(corners, width, height);
            ASSERT_TRUE(h.has_value());
            const RealPoint expectedCorners[4] = {{0, 0}, {width, 0}, {width, height}, {0, height}};
            for (int k = 0; k < 4; ++k) expectNear(ontoPlane(*h, corners[k]), expectedCorners[k], 1e-9L, "corner");
            for (const RealPoint q : inner) expectNear(ontoPlane(*h, seen(view, q)), onPlane(q), 1e-9L, "inner point");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Views, PlaneOfView, ::testing::ValuesIn(kViews),
                         [](const auto& info) { return info.param.name; });

TEST(PlaneOfRectangle, ASquareSeenStraightIsAScale) {
    // 200 x 200 pixels for 50 x 50 mm: a quarter of a mm per pixel.
    const std::array<RealPoint, 4> clockwise{{{100, 200}, {300, 200}, {300, 400}, {100, 400}}};
    const std::array<RealPoint, 4> anticlockwise{{{100, 200}, {100, 400}, {300, 400}, {300, 200}}};
    const std::optional<Homography> forwards = planeOfRectangle(clockwise, 50, 50);
    const std::optional<Homography> backwards = planeOfRectangle(anticlockwise, 50, 50);
    ASSERT_TRUE(forwards.has_value());
    ASSERT_TRUE(backwards.has_value());
    for (int x = -100; x <= 700; x += 57) {
        for (int y = 0; y <= 900; y += 83) {
            const RealPoint p{static_cast<Extended>(x), static_cast<Extended>(y)};
            const Extended u = (x - 100) / 4.0L, v = (y - 200) / 4.0L;
            expectNear(ontoPlane(*forwards, p), {u, v}, 1e-12L, "clockwise");
            // The other way round the plane is mirrored about its diagonal.
            expectNear(ontoPlane(*backwards, p), {v, u}, 1e-12L, "anticlockwise");
        }
    }
}

TEST(PlaneOfRectangle, RefusesWhatCannotBeARectangle) {
    const struct {
        const char* name;
        std::array<RealPoint, 4> corners;
        Extended width, height;
    } cases[] = {
        {"three_corners_in_line", {{{0, 0}, {100, 0}, {200, 0}, {100, 100}}}, 210, 297},
        {"last_three_in_line", {{{0, 0}, {100, 0}, {100, 100}, {100, 50}}}, 210, 297},
        {"all_four_in_line", {{{0, 0}, {10, 10}, {20, 20}, {30, 30}}}, 210, 297},
        {"first_and_second_alike", {{{0, 0}, {0, 0}, {100, 100}, {0, 100}}}, 210, 297},
        {"first_and_third_alike", {{{0, 0}, {100, 0}, {0, 0}, {0, 100}}}, 210, 297},
        {"fourth_and_first_alike", {{{0, 0}, {100, 0}, {100, 100}, {0, 0}}}, 210, 297},
        {"crossed", {{{0, 0}, {100, 0}, {0, 100}, {100, 100}}}, 210, 297},
        {"crossed_the_other_way", {{{0, 0}, {0, 100}, {100, 0}, {100, 100}}}, 210, 297},
        {"concave_arrowhead", {{{0, 0}, {100, 40}, {0, 80}, {30, 40}}}, 210, 297},
        // Convex by a turn of 1 against products of 60 bits, but too near a
        // triangle for its plane to be found: refused rather than wrong.
        {"nearly_a_triangle_far_beyond_any_picture",
         {{{0, 0}, {1073741823, 1073741822}, {2147483647, 2147483645}, {0, 2147483647}}}, 210, 297},
        {"zero_width", {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}}, 0, 297},
        {"negative_height", {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}}, 210, -297},
        {"height_not_a_number", {{{0, 0}, {100, 0}, {100, 100}, {0, 100}}}, 210, std::nan("")},
    };
    for (const auto& c : cases) EXPECT_FALSE(planeOfRectangle(c.corners, c.width, c.height).has_value()) << c.name;
}

TEST(PlaneOfRectangle, OnePixelDecidesANearTriangle) {
    // A 6000 x 4000 picture; the second corner a pixel off the line from the
    // first to the third: outwards a convex quadrilateral, a steep plane but a
    // plane; on the line or inwards, none.
    auto quadrilateral = [](int y) {
        return std::array<RealPoint, 4>{{{0, 0}, {3000, static_cast<Extended>(y)}, {6000, 0}, {3000, 4000}}};
    };
    const std::optional<Homography> h = planeOfRectangle(quadrilateral(-1), 210, 297);
    ASSERT_TRUE(h.has_value());
    const RealPoint expected[4] = {{0, 0}, {210, 0}, {210, 297}, {0, 297}};
    for (int k = 0; k < 4; ++k) expectNear(ontoPlane(*h, quadrilateral(-1)[k]), expected[k], 1e-9L, "corner");
    EXPECT_FALSE(planeOfRectangle(quadrilateral(0), 210, 297).has_value()) << "in line";
    EXPECT_FALSE(planeOfRectangle(quadrilateral(1), 210, 297).has_value()) << "concave";
}

TEST(OntoPlane, APointOnTheHorizonIsADivisionError) {
    // w = y - 200: the horizon is the picture's row 200.
    const Homography h{{{{1, 0, 0}, {0, 1, 0}, {0, 1, -200}}}};
    EXPECT_THROW(ontoPlane(h, {5, 200}), EZeroDivide);
    EXPECT_THROW(ontoPlane(h, {0, 200}), EInvalidOp);
    expectNear(ontoPlane(h, {5, 210}), {0.5L, 21}, 0, "below the horizon");
}

}  // namespace
}  // namespace tolvara
