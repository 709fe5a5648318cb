// Areas and perimeters of outlines of known shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/decimal_separator.h"
#include "measure/number_text.h"
#include "measure/outline.h"

namespace tolvara {
namespace {

struct OutlineCase {
    const char* name;
    std::vector<TPoint> corners;
    Extended pixelArea;       // known from the shape, in square picture pixels
    Extended pixelPerimeter;  // known from the shape, in picture pixels
};

const Extended kRoot2 = std::sqrt(2.0L);

const OutlineCase kShapes[] = {
        {"rectangle", {{100, 50}, {500, 50}, {500, 350}, {100, 350}}, 120000, 1400},
        {"right_triangle_300_400_500", {{10, 10}, {310, 10}, {10, 410}}, 60000, 1200},
        {"unit_right_triangle", {{7, 7}, {8, 7}, {7, 8}}, 0.5L, 2 + kRoot2},
        {"l_shape", {{0, 0}, {60, 0}, {60, 20}, {20, 20}, {20, 80}, {0, 80}}, 2400, 280},
        // A square with a slot 10 wide cut 90 deep from its lower side.
        {"square_with_a_deep_notch",
         {{0, 0}, {100, 0}, {100, 100}, {55, 100}, {55, 10}, {45, 10}, {45, 100}, {0, 100}}, 9100, 580},
        // Lobes of 337.5 and 37.5 turning opposite ways: the shoelace value is
        // their difference, not the 375 they cover.
        {"bow_tie_gives_the_difference_of_its_lobes",
         {{0, 0}, {30, 30}, {30, 0}, {0, 10}}, 300, 30 * kRoot2 + 30 + std::sqrt(1000.0L) + 10},
        {"symmetric_bow_tie_encloses_nothing", {{0, 0}, {20, 20}, {20, 0}, {0, 20}}, 0, 40 + 40 * kRoot2},
        {"far_from_the_origin",
         {{60000, 40000}, {60003, 40000}, {60003, 40004}}, 6, 12},
        {"corners_in_line", {{0, 0}, {10, 10}, {30, 30}}, 0, 60 * kRoot2},
};

const double kScales[] = {25.4 / 300, 0.1, 1};

// The same outline travelled the other way, and from each of its corners.
std::vector<std::vector<TPoint>> travels(const std::vector<TPoint>& corners) {
    std::vector<std::vector<TPoint>> all;
    for (bool reversed : {false, true}) {
        std::vector<TPoint> c = corners;
        if (reversed) std::reverse(c.begin(), c.end());
        for (std::size_t start = 0; start < c.size(); ++start) {
            all.push_back(c);
            std::rotate(c.begin(), c.begin() + 1, c.end());
        }
    }
    return all;
}

class OutlineOfShape : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(OutlineOfShape, MeasuresTheShapeWhateverTheDirectionAndFirstCorner) {
    const OutlineCase& shape = GetParam();
    for (const double scale : kScales) {
        const Extended s = scale;
        for (const std::vector<TPoint>& corners : travels(shape.corners)) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << ", first corner (" << corners[0].X << ", "
                                            << corners[0].Y << "), second (" << corners[1].X << ", " << corners[1].Y
                                            << ")");
            const Extended area = outlineArea(corners, scale);
            EXPECT_NEAR(static_cast<double>(area), static_cast<double>(shape.pixelArea * s * s),
                        1e-15 * static_cast<double>(shape.pixelArea * s * s));
            if (scale == 1) {
                EXPECT_EQ(area, shape.pixelArea) << "whole and half pixels are exact";
            }
            const double expected = static_cast<double>(shape.pixelPerimeter * s);
            EXPECT_NEAR(outlinePerimeter(corners, scale), expected, 1e-14 * expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, OutlineOfShape, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return info.param.name; });

TEST(Outline, TextsOfAreaAndPerimeterInBothSeparators) {
    const std::vector<TPoint> rectangle{{100, 50}, {500, 50}, {500, 350}, {100, 350}};
    const std::vector<TPoint> notch{{0, 0}, {100, 0}, {100, 100}, {55, 100}, {55, 10}, {45, 10}, {45, 100}, {0, 100}};
    const struct {
        const char* name;
        const std::vector<TPoint>& corners;
        double scale;
        const char* area;
        const char* perimeter;
    } cases[] = {
        // 400 x 300 pixels at a tenth of a mm: 40 x 30 mm.
        {"rectangle_tenth", rectangle, 0.1, "1200", "140"},
        // 120000 px² x (25.4/300)² = 860.2133 mm²; 1400 px x 25.4/300 = 118.5333 mm.
        {"rectangle_300_dpi", rectangle, 25.4 / 300, "860.21", "118.53"},
        // 9100 px² x 0.0025 = 22.75 mm²; 580 px x 0.05 = 29 mm.
        {"notch_twentieth", notch, 0.05, "22.75", "29"},
    };
    for (const char* separator : {".", ","}) {
        setDecimalSeparator(separator);
        for (const auto& c : cases) {
            std::string area = c.area;
            std::string perimeter = c.perimeter;
            std::replace(area.begin(), area.end(), '.', separator[0]);
            std::replace(perimeter.begin(), perimeter.end(), '.', separator[0]);
            EXPECT_EQ(twoDecimalText(outlineArea(c.corners, c.scale)), area) << c.name << " " << separator;
            EXPECT_EQ(twoDecimalText(outlinePerimeter(c.corners, c.scale)), perimeter) << c.name << " " << separator;
        }
    }
    setDecimalSeparator(".");
}

TEST(Outline, FewerThanThreeCornersEncloseNothing) {
    const struct {
        const char* name;
        std::vector<TPoint> corners;
        double perimeter;
    } cases[] = {
        {"none", {}, 0},
        {"one", {{5, 5}}, 0},
        {"two_there_and_back", {{0, 0}, {30, 40}}, 100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outlineArea(c.corners, 1), 0) << c.name;
        EXPECT_EQ(outlinePerimeter(c.corners, 1), c.perimeter) << c.name;
    }
}

TEST(Outline, PerimeterAddsEachSideAsTheChainTotalDoes) {
    // Each side's product joins a Double total: the sum of ten sides of
    // 1 px at 0.1 mm is the Double 0.1 added ten times, not the extended 1.
    std::vector<TPoint> corners;
    for (int x = 0; x <= 5; ++x) corners.push_back({x, 0});
    for (int x = 4; x >= 1; --x) corners.push_back({x, 0});
    double expected = 0;
    for (int side = 0; side < 10; ++side) expected = static_cast<double>(static_cast<Extended>(0.1) + expected);
    ASSERT_NE(expected, 1.0);
    EXPECT_EQ(outlinePerimeter(corners, 0.1), expected);
    EXPECT_EQ(outlineArea(corners, 0.1), 0);
}

}  // namespace
}  // namespace tolvara
