/*
 * Checks the extended-precision arithmetic and the measurements built on it: which floating-point
 * fault raises which error and the French text each error carries, rounding of halves to even,
 * distances from integer differences, the angle at a vertex written as text, and the total of a
 * chain of segments times the scale. Each check compares exact values or exact strings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/errors.h"
#include "measure/computations.h"
#include "measure/distance.h"
#include "common/extended.h"

namespace tolvara {
namespace {

TEST(ExtendedArithmetic, RaisesTheErrorOfEachFault) {
    EXPECT_THROW(ext::div(0, 0), EInvalidOp);
    // Zero over zero is an invalid operation; any other number over zero, of either sign, is a
    // division by zero.
    EXPECT_THROW(ext::div(1, 0), EZeroDivide);
    EXPECT_THROW(ext::div(-3, 0), EZeroDivide);
    EXPECT_THROW(ext::sqrt(-1), EInvalidOp);
    EXPECT_THROW(ext::mul(std::numeric_limits<Extended>::max(), 2), EOverflow);
    // 1e400 is beyond the largest double, near 1.8e308, so narrowing it overflows.
    EXPECT_THROW(ext::toDouble(1e400L), EOverflow);
    EXPECT_THROW(ext::roundToInt32(std::numeric_limits<Extended>::quiet_NaN()), EInvalidOp);
    // 3e9 is past the largest 32-bit integer, 2147483647, and counts as an invalid operation, not
    // an overflow.
    EXPECT_THROW(ext::roundToInt32(3e9L), EInvalidOp);
    // Underflow and inexact results pass silently.
    EXPECT_NO_THROW(ext::mul(1e-4000L, 1e-4000L));
    // 1e-400 is below the smallest double denormal, about 4.9e-324, so it narrows toward zero
    // without an error.
    EXPECT_NO_THROW(ext::toDouble(1e-400L));
}

TEST(ExtendedArithmetic, ErrorTextsAreTheUsersOwn) {
    EXPECT_STREQ(EInvalidOp().what(), "Opération en virgule flottante incorrecte");
    EXPECT_STREQ(EZeroDivide().what(), "Division par zéro en virgule flottante");
    EXPECT_STREQ(EOverflow().what(), "Débordement en virgule flottante");
}

TEST(ExtendedArithmetic, RoundsHalvesToEven) {
    // Only exact halves go to the even neighbour: 2.5 and −2.5 give ±2 and 301.5 gives 302, while
    // 2.4999999 and 149.86 round to the nearest integer as usual.
    const struct { Extended in; int out; } cases[] = {
        {1.5L, 2}, {2.5L, 2}, {-2.5L, -2}, {-1.5L, -2}, {0.5L, 0}, {301.5L, 302},
        {300.3L, 300}, {2.4999999L, 2}, {-0.4L, 0}, {149.86L, 150}};
    for (const auto& c : cases) EXPECT_EQ(ext::roundToInt32(c.in), c.out) << static_cast<double>(c.in);
}

TEST(ExtendedArithmetic, KeepsTheExtendedMantissa) {
    // 1 + 2^-63 is exact only with a 64-bit mantissa.
    EXPECT_NE(ext::add(1.0L, std::ldexp(1.0L, -63)), 1.0L);
}

TEST(HypotDistance, MeasuresIntegerDifferences) {
    const struct { std::int64_t dx, dy; Extended length; } cases[] = {
        {0, 0, 0}, {3, 4, 5}, {-3, 4, 5}, {4, -3, 5}, {0, -7, 7}, {12, 0, 12}, {30, 40, 50}, {0, 60, 60}};
    // Exact for Pythagorean triples and for differences along one axis, whatever their signs.
    for (const auto& c : cases) EXPECT_EQ(Hypot(c.dx, c.dy), c.length) << c.dx << "," << c.dy;
    EXPECT_NEAR(static_cast<double>(Hypot(1, 1)), std::sqrt(2.0), 1e-15);
}

TEST(HypotDistance, TakesDifferencesInSinglePrecision) {
    // 2^24 + 1 is not a float: it is rounded to 2^24 before the root.
    EXPECT_EQ(Hypot((1 << 24) + 1, 0), static_cast<Extended>(1 << 24));
}

struct AngleCase {
    const char* name;
    TPoint a, centre, b;
    const char* text;
};

class Angle3Points : public ::testing::TestWithParam<AngleCase> {};

TEST_P(Angle3Points, GivesTheUnsignedAngleAtTheVertex) {
    const AngleCase& c = GetParam();
    // The vertex is the third member of tangle, after the two arm ends.
    EXPECT_EQ(angle3Points(tangle{c.a, c.b, c.centre}), c.text);
}

// Whole angles are written bare, the others with two decimals: arms to (−5, 3) and (7, 1) lie at
// about 149.04° and 8.13°, 140.91° apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, Angle3Points,
    ::testing::Values(AngleCase{"right", {10, 0}, {0, 0}, {0, 10}, "90"},
                      AngleCase{"half_right", {10, 0}, {0, 0}, {10, 10}, "45"},
                      AngleCase{"half_right_unit", {1, 0}, {0, 0}, {1, 1}, "45"},
                      AngleCase{"opposite_arms", {20, 10}, {10, 10}, {0, 10}, "180"},
                      AngleCase{"same_direction", {20, 10}, {10, 10}, {30, 10}, "0"},
                      AngleCase{"right_3_4", {3, 0}, {0, 0}, {0, 4}, "90"},
                      AngleCase{"sixty", {100, 0}, {0, 0}, {50, 87}, "60.11"},
                      AngleCase{"obtuse", {-5, 3}, {0, 0}, {7, 1}, "140.91"}),
    [](const auto& info) { return info.param.name; });

TEST(Angle3PointsFaults, AnArmOfZeroLengthIsAnInvalidOperation) {
    // An arm end lying on the vertex makes that arm zero long, whichever arm it is.
    EXPECT_THROW(angle3Points(tangle{{5, 5}, {9, 1}, {5, 5}}), EInvalidOp);
    EXPECT_THROW(angle3Points(tangle{{9, 1}, {5, 5}, {5, 5}}), EInvalidOp);
}

TEST(ChainResultText, SumsTheChainTimesTheScale) {
    MeasureState s;
    s.langue = 1;
    s.echelle = 0.1;
    s.segments = {createSegment({0, 0}, {30, 40}), createSegment({30, 40}, {30, 100})};
    // Lengths 50 and 60 make 110 pixels, times 0.1 gives 11 mm; the language flag only picks the
    // prefix.
    EXPECT_EQ(chainResultText(s.langue, chainTotalText(s)), "Metric : 11 mm");
    s.langue = 0;
    EXPECT_EQ(chainResultText(s.langue, chainTotalText(s)), "Mesure : 11 mm");
    s.segments.clear();
    EXPECT_EQ(chainResultText(s.langue, chainTotalText(s)), "Mesure : 0 mm");
}

TEST(ChainResultText, WithoutScaleGivesTheBarePrefix) {
    MeasureState s;
    s.langue = 1;
    s.echelle = kNoScale;
    s.segments = {createSegment({0, 0}, {30, 40})};
    // With kNoScale the text has no number and no unit, even though a segment is measured.
    EXPECT_EQ(chainResultText(s.langue, chainTotalText(s)), "Metric : ");
}

TEST(ChainResultText, RoundsTheDoubleTotal) {
    // Each length times the scale is added to a Double: 3 x (1 x 4.115) lands
    // on the Double nearest 12.345, which writes as 12.35.
    MeasureState s;
    s.langue = 1;
    s.echelle = 4.115;
    s.segments = {createSegment({0, 0}, {1, 0}), createSegment({1, 0}, {2, 0}), createSegment({2, 0}, {3, 0})};
    double m = 0;
    // Repeats the function's accumulation, adding in Extended and rounding back to Double at each
    // step; the ASSERT pins that total before the text is checked.
    for (int i = 0; i < 3; ++i) m = static_cast<double>(1.0L * 4.115 + m);
    ASSERT_EQ(m, 12.345);
    EXPECT_EQ(chainResultText(s.langue, chainTotalText(s)), "Metric : 12.35 mm");
}

}  // namespace
}  // namespace tolvara
