// The labels' placement on the picture: a label keeps its default place while
// it is free, otherwise takes the first free place of a fixed order around
// its anchor, and no two labels placed ever share a pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "view/label_placement.h"

namespace tolvara {
namespace {

constexpr int kGap = 4;

LabelRequest label(int x, int y, int width = 40, int height = 10) { return LabelRequest{TPoint{x, y}, width, height}; }

std::string describe(const LabelBox& b) {
    // Appended, not "(" + ...: GCC 12 warns falsely (-Wrestrict) on a literal plus a temporary.
    std::string text = "(";
    text += std::to_string(b.left) + ", " + std::to_string(b.top) + ") " + std::to_string(b.width) + " x " +
            std::to_string(b.height);
    return text;
}

TEST(LabelPlacement, EachLabelTakesTheFirstFreePlaceInTheFixedOrder) {
    struct Expected {
        LabelBox box;
        bool moved;
    };
    struct Case {
        const char* what;
        std::vector<LabelRequest> labels;
        std::optional<LabelBox> area;
        std::vector<Expected> places;
        std::vector<LabelBox> taken{};
    };
    const std::vector<Case> cases{
        {"alone: down and right of its anchor, the gap clear each way", {label(100, 100)}, std::nullopt,
         {{{104, 104, 40, 10}, false}}},
        {"far apart: both stay", {label(100, 100), label(300, 100)}, std::nullopt,
         {{{104, 104, 40, 10}, false}, {{304, 104, 40, 10}, false}}},
        {"boxes that only touch do not move", {label(100, 100), label(100, 110)}, std::nullopt,
         {{{104, 104, 40, 10}, false}, {{104, 114, 40, 10}, false}}},
        {"one anchor four times: right-above, left-below, left-above",
         {label(100, 100), label(100, 100), label(100, 100), label(100, 100)}, std::nullopt,
         {{{104, 104, 40, 10}, false},
          {{104, 86, 40, 10}, true},
          {{56, 104, 40, 10}, true},
          {{56, 86, 40, 10}, true}}},
        // The four corners taken, the right and left of the anchor's row and
        // the middles below and above all cross one of them: the next ring out.
        {"the fifth at one anchor: the next ring's right-below",
         {label(100, 100), label(100, 100), label(100, 100), label(100, 100), label(100, 100)}, std::nullopt,
         {{{104, 104, 40, 10}, false},
          {{104, 86, 40, 10}, true},
          {{56, 104, 40, 10}, true},
          {{56, 86, 40, 10}, true},
          {{114, 114, 40, 10}, true}}},
        {"left of the anchor by its own width", {label(100, 100, 20), label(100, 100, 20), label(100, 100, 60)},
         std::nullopt,
         {{{104, 104, 20, 10}, false}, {{104, 86, 20, 10}, true}, {{36, 104, 60, 10}, true}}},
        {"a place off the area is skipped", {label(100, 5), label(100, 5)}, LabelBox{0, 0, 200, 200},
         {{{104, 9, 40, 10}, false}, {{56, 9, 40, 10}, true}}},
        {"the default place is kept even off the area", {label(190, 190)}, LabelBox{0, 0, 200, 200},
         {{{194, 194, 40, 10}, false}}},
        {"a place taken beforehand is avoided as a label is", {label(100, 100)}, std::nullopt,
         {{{104, 86, 40, 10}, true}}, {LabelBox{130, 110, 50, 20}}},
        {"no free place in the area: the default, over the other", {label(100, 100), label(100, 100)},
         LabelBox{104, 104, 40, 10}, {{{104, 104, 40, 10}, false}, {{104, 104, 40, 10}, false}}},
    };
    for (const Case& c : cases) {
        const std::vector<LabelPlace> places = placeLabels(c.labels, kGap, c.area, c.taken);
        ASSERT_EQ(places.size(), c.places.size()) << c.what;
        for (std::size_t i = 0; i < places.size(); ++i) {
            EXPECT_EQ(places[i].box, c.places[i].box)
                << c.what << ", label " << i << ": " << describe(places[i].box);
            EXPECT_EQ(places[i].moved, c.places[i].moved) << c.what << ", label " << i;
            EXPECT_EQ(places[i].anchor, c.labels[i].anchor) << c.what;
        }
    }
}

// Anchors as measurements close together leave them: a row of parallel
// segments a few pixels apart, a cluster of points, a spiral around one
// place; labels of several widths.
std::vector<LabelRequest> crowded() {
    std::vector<LabelRequest> labels;
    for (int i = 0; i < 12; ++i) labels.push_back(label(200, 200 + 3 * i, 50 + 7 * (i % 3), 14));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) labels.push_back(label(500 + 9 * x, 150 + 11 * y, 60, 14));
    for (int i = 0; i < 20; ++i) labels.push_back(label(350 + (i % 5) - 2, 400 + (i % 4) - 2, 30 + i, 12));
    return labels;
}

TEST(LabelPlacement, LabelsOfMeasurementsCloseTogetherNeverIntersect) {
    const std::vector<LabelRequest> labels = crowded();
    for (const std::optional<LabelBox>& area : {std::optional<LabelBox>{}, std::optional<LabelBox>{{0, 0, 800, 600}}}) {
        const std::vector<LabelPlace> places = placeLabels(labels, kGap, area);
        ASSERT_EQ(places.size(), labels.size());
        int moved = 0;
        for (std::size_t i = 0; i < places.size(); ++i) {
            const LabelBox& box = places[i].box;
            EXPECT_EQ(box.width, labels[i].width);
            EXPECT_EQ(box.height, labels[i].height);
            // Moved exactly when it left its default place.
            EXPECT_EQ(places[i].moved, box != defaultLabelBox(labels[i], kGap)) << i;
            if (places[i].moved) {
                ++moved;
                if (area) {
                    EXPECT_GE(box.left, 0) << i;
                    EXPECT_LE(box.left + box.width, 800) << i;
                }
            }
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(box.intersects(places[j].box))
                    << "labels " << j << " and " << i << ": " << describe(places[j].box) << ", " << describe(box);
        }
        EXPECT_FALSE(places[0].moved) << "the first label has nothing to avoid";
        // Default places that cross each other: at most one of the twenty
        // around one place, one of each row of the cluster, one in five of
        // the segments, stay.
        EXPECT_GE(moved, 19 + 25 + 9);
    }
}

TEST(LabelPlacement, CrowdsFarApartStayApartToo) {
    // Two crowds a billion pixels apart: a grid over both is coarse, and
    // must still keep every label clear of the others.
    std::vector<LabelRequest> labels = crowded();
    for (LabelRequest far : crowded()) {
        far.anchor.X += 1'000'000'000;
        far.anchor.Y -= 700'000'000;
        labels.push_back(far);
    }
    const std::vector<LabelPlace> places = placeLabels(labels, kGap, std::nullopt);
    ASSERT_EQ(places.size(), labels.size());
    const std::size_t half = labels.size() / 2;
    for (std::size_t i = 0; i < places.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(places[i].box.intersects(places[j].box)) << "labels " << j << " and " << i;
        // Each crowd is placed as it would be alone.
        if (i >= half) {
            EXPECT_EQ(places[i].box.left - 1'000'000'000, places[i - half].box.left) << i;
            EXPECT_EQ(places[i].box.top + 700'000'000, places[i - half].box.top) << i;
        }
    }
}

TEST(LabelPlacement, IntersectionIsASharedPixel) {
    const LabelBox box{10, 10, 20, 10};
    struct Case {
        LabelBox other;
        bool intersects;
    };
    const std::vector<Case> cases{
        {{29, 19, 5, 5}, true},    // its last pixel
        {{30, 10, 5, 5}, false},   // just right of it
        {{10, 20, 5, 5}, false},   // just below
        {{0, 0, 100, 100}, true},  // around it
        {{15, 12, 2, 2}, true},    // inside
        {{15, 12, 0, 5}, false},   // empty
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box.intersects(c.other), c.intersects) << describe(c.other);
        EXPECT_EQ(c.other.intersects(box), c.intersects) << describe(c.other);
    }
}

TEST(LabelPlacement, TheLeaderEndsOnTheBoxNearestItsAnchor) {
    const LabelBox box{100, 50, 40, 10};
    struct Case {
        TPoint anchor, end;
    };
    const std::vector<Case> cases{
        {{90, 40}, {100, 50}},   // above left: the corner
        {{120, 30}, {120, 50}},  // above: the top edge
        {{160, 55}, {139, 55}},  // right: the last column
        {{120, 80}, {120, 59}},  // below: the last row
        {{110, 55}, {110, 55}},  // inside
    };
    for (const Case& c : cases) EXPECT_EQ(leaderEnd(box, c.anchor), c.end) << c.anchor.X << ", " << c.anchor.Y;
}

TEST(LabelPlacement, AnchorsAtTheEdgesOfTheRangeStayWithinIt) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    const std::vector<LabelRequest> labels{label(kMax, kMax), label(kMax, kMax), label(kMin, kMin),
                                           label(kMin, kMin)};
    const std::vector<LabelPlace> places = placeLabels(labels, kGap, std::nullopt);
    ASSERT_EQ(places.size(), labels.size());
    for (const LabelPlace& place : places) {
        EXPECT_LE(std::int64_t{place.box.left} + place.box.width, kMax);
        EXPECT_GE(place.box.left, kMin);
        EXPECT_LE(std::int64_t{place.box.top} + place.box.height, kMax);
        EXPECT_GE(place.box.top, kMin);
    }
}

}  // namespace
}  // namespace tolvara
