#include <gtest/gtest.h>

#include <cstdint>

#include "common/errors.h"
#include "common/extended.h"
#include "view/zoom.h"

namespace tolvara {
namespace {

TEST(CorrectPoint, MapsPicturePixelsToTheViewRoundingHalvesToEven) {
    const struct { TPoint in; int position; TPoint out; } cases[] = {
        {{5, 5}, 30, {2, 2}},          // 1.5 rounds to 2
        {{15, 25}, 10, {2, 2}},        // 1.5 and 2.5 both round to 2
        {{-2, -2}, 30, {-1, -1}},      // the chain marker lands on the unset point ...
        {{-2, -2}, 50, {-1, -1}},
        {{-2, -2}, 10, {0, 0}},        // ... or on the view's corner
        {{-2, -2}, 25, {0, 0}},        // -0.5 rounds to 0
        {{-2, -2}, 75, {-2, -2}},      // -1.5 rounds to -2
        {{-2, -2}, 100, {-2, -2}},
        {{-1, -1}, 10, {0, 0}},
        {{1234, 567}, 100, {1234, 567}},
        {{1234, 567}, 0, {0, 0}},
        {{7, 3}, 50, {4, 2}},          // 3.5 to 4, 1.5 to 2
    };
    for (const auto& c : cases) {
        EXPECT_EQ(correctPoint(c.in, c.position), c.out)
            << "(" << c.in.X << "," << c.in.Y << ") at " << c.position;
    }
}

TEST(CorrectPoint, TakesTheProductWithoutOverflow) {
    // 2^31 - 1 times 100 does not fit 32 bits; the result does.
    EXPECT_EQ(correctPoint({2147483647, -2147483647 - 1}, 100), (TPoint{2147483647, -2147483647 - 1}));
    EXPECT_EQ(correctPoint({2000000000, 0}, 99), (TPoint{1980000000, 0}));
}

// The mapping is Round(v * position / 100) with the quotient taken in extended
// precision; the integer shortcut must give the same integer everywhere,
// halves and near-halves included.
TEST(CorrectPoint, AgreesWithTheExtendedPrecisionQuotient) {
    auto reference = [](std::int32_t v, int position) {
        return ext::roundToInt32(ext::div(static_cast<Extended>(std::int64_t{v} * position), 100));
    };
    const std::int32_t edges[] = {0, 1, -1, 2, -2, 49, 50, 51, -50, -51, 2147483647, -2147483647 - 1, 1000000001,
                                  -999999999};
    for (int position = -100; position <= 200; ++position) {
        for (std::int32_t v = -1000; v <= 1000; ++v) {
            ASSERT_EQ(correctPoint({v, -v}, position), (TPoint{reference(v, position), reference(-v, position)}))
                << v << " at " << position;
        }
        for (std::int32_t v : edges) {
            if (std::int64_t{v} * position / 100 > INT32_MAX || std::int64_t{v} * position / 100 < INT32_MIN) continue;
            ASSERT_EQ(zoomedLength(v, position), reference(v, position)) << v << " at " << position;
        }
    }
}

TEST(CorrectPoint, RaisesTheInvalidOperationWhenTheResultLeavesTheIntegers) {
    EXPECT_THROW(correctPoint({2147483647, 0}, 101), EInvalidOp);
    EXPECT_THROW(zoomedLength(-2147483647 - 1, 200), EInvalidOp);
    EXPECT_NO_THROW(correctPoint({2147483647, -2147483647 - 1}, 100));
}

TEST(ZoomedLength, SizesTheViewLikeThePoints) {
    const struct { int length, position, out; } cases[] = {
        {1001, 30, 300},   // 300.3
        {1005, 30, 302},   // 301.5 rounds to even
        {1015, 30, 304},   // 304.5 rounds to even
        {4000, 100, 4000},
        {4000, 0, 0},
        {1, 0, 0},
        {1, 50, 0},        // 0.5 rounds to 0
        {3, 50, 2},        // 1.5 rounds to 2
        {20000, 7, 1400},
    };
    for (const auto& c : cases) EXPECT_EQ(zoomedLength(c.length, c.position), c.out) << c.length << " at " << c.position;
}

}  // namespace
}  // namespace tolvara
