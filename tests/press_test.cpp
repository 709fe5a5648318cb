/*
 * Tests the press handling that turns a click on the view into a measurement. pressOnPicture takes
 * a MeasureState, the window's inputs (zoom, mode, known length) and a view point. It updates the
 * state and may return a result text, a scale text or both. The Press fixture applies those texts
 * to a Window and counts a repaint after each press that returns, so a press that throws changes
 * neither texts nor count. Segment, angle, chain and manual scale modes each keep their points in
 * the shared state between presses. Divisions by zero surface as EZeroDivide and 0/0 as
 * EInvalidOp.
 */
#include <gtest/gtest.h>

#include "common/errors.h"
#include "measure/press.h"

namespace tolvara {
namespace {

// The window around a press: the inputs it shows, and the texts and repaints
// the press results in, applied as the window applies them.
struct Window {
    // A percentage: pictureOfViewPoint divides by zoom / 100, so at 30 the view point 15 maps to
    // picture point 50.
    int zoom = 100;
    int mode = kSegmentMode;
    // The known length in mm, read only by the manual scale's second press.
    int known = 10;
    // "untouched" shows that no press has given this text yet.
    std::string result = "untouched";
    std::string scale = "untouched";
    // Counted only when pressOnPicture returns, so a throwing press leaves the count as it was.
    int repaints = 0;
};

// The state as the window's activation leaves it.
MeasureState activated() {
    MeasureState s;
    // 300 dpi, which sets the starting scale that the segment test's 0.42 mm relies on.
    s.resetForPicture(300);
    s.langue = 1;
    return s;
}

class Press : public ::testing::Test {
protected:
    MeasureState s = activated();
    Window c;
    void press(int x, int y) {
        // Texts are copied only when present; an absent text leaves the window's text as it was.
        const PressResult r = pressOnPicture(s, PressInputs{c.zoom, c.mode, c.known}, x, y);
        if (r.resultText) c.result = *r.resultText;
        if (r.scaleText) c.scale = *r.scaleText;
        ++c.repaints;
    }
};

TEST(PictureOfViewPoint, DividesByTheZoomFactorAndRoundsHalvesToEven) {
    const struct { int x, y, zoom; TPoint picture; } cases[] = {
        {15, 45, 30, {50, 150}}, {0, 0, 30, {0, 0}}, {1, 1, 2, {50, 50}}, {3, 5, 100, {3, 5}},
        {1, 3, 40, {2, 8}},    // 2.5 -> 2, 7.5 -> 8
        {7, 7, 7, {100, 100}}, {10, 20, 3, {333, 667}}};
    for (const auto& c : cases) EXPECT_EQ(pictureOfViewPoint(c.x, c.y, c.zoom), c.picture) << c.x << "," << c.y << "@" << c.zoom;
}

TEST(PictureOfViewPoint, ZoomZeroIsADivisionFault) {
    EXPECT_THROW(pictureOfViewPoint(0, 0, 0), EInvalidOp);
    // 0 / 0 faults as an invalid operation, while a non-zero value over zero faults as a division
    // by zero.
    EXPECT_THROW(pictureOfViewPoint(5, 0, 0), EZeroDivide);
}

TEST_F(Press, SegmentModeAlternatesStartAndSegment) {
    // Stale chain and angle state, to show that a start press clears both.
    s.segments = {createSegment({1, 1}, {2, 2})};
    s.angle = {{1, 1}, {2, 2}, {3, 3}};
    press(10, 10);
    EXPECT_EQ(s.debut, (TPoint{10, 10}));
    EXPECT_TRUE(s.segments.empty());
    EXPECT_EQ(s.angle, (tangle{kUnsetPoint, kUnsetPoint, kUnsetPoint}));
    EXPECT_EQ(c.result, "untouched");
    EXPECT_EQ(c.repaints, 1);

    press(13, 14);
    EXPECT_EQ(s.segment, createSegment({10, 10}, {13, 14}));
    EXPECT_EQ(s.debut, kUnsetPoint);
    // The segment runs from (10,10) to (13,14): sqrt(9 + 16) = 5 px, and 5 / 300 × 25.4 = 0.423 is
    // shown as 0.42.
    EXPECT_EQ(c.result, "Metric : 0.42 mm");  // 5 px at 300 dpi
    EXPECT_EQ(c.repaints, 2);

    // A new start point keeps the last segment until the next even press.
    press(100, 0);
    EXPECT_EQ(s.debut, (TPoint{100, 0}));
    EXPECT_EQ(s.segment, createSegment({10, 10}, {13, 14}));
    s.langue = 0;
    s.echelle = 0.5;
    press(100, 300);
    // With a scale set, the length is pixels times echelle: 300 px × 0.5 = 150 mm.
    EXPECT_EQ(c.result, "Mesure : 150 mm");
}

TEST_F(Press, SegmentModeWithoutScaleKeepsTheLabel) {
    s.echelle = kNoScale;
    press(0, 0);
    press(30, 40);
    EXPECT_EQ(s.segment, createSegment({0, 0}, {30, 40}));
    EXPECT_EQ(c.result, "untouched");
}

TEST_F(Press, SegmentModeDoubleClickGivesZeroLength) {
    press(7, 7);
    // In segment mode the same pixel twice gives zero without a fault, unlike the manual scale.
    press(7, 7);
    EXPECT_EQ(c.result, "Metric : 0 mm");
}

TEST_F(Press, SegmentModeMapsThroughTheZoom) {
    c.zoom = 30;
    press(15, 45);
    EXPECT_EQ(s.debut, (TPoint{50, 150}));
}

TEST_F(Press, AngleModeCyclesThroughThreePoints) {
    c.mode = kAngleMode;
    s.debut = {4, 4};
    s.segment = createSegment({1, 1}, {2, 2});
    s.segments = {createSegment({1, 1}, {2, 2})};
    press(10, 0);
    EXPECT_EQ(s.angle.A, (TPoint{10, 0}));
    EXPECT_EQ(s.debut, kUnsetPoint);
    // The first angle press clears the segment state and the chain as well.
    EXPECT_EQ(s.segment, (tsegment{kUnsetPoint, kUnsetPoint}));
    EXPECT_TRUE(s.segments.empty());
    press(0, 0);
    EXPECT_EQ(s.angle.centre, (TPoint{0, 0}));
    EXPECT_EQ(c.result, "untouched");
    press(0, 10);
    EXPECT_EQ(s.angle.B, (TPoint{0, 10}));
    // The arms run from (0,0) to (10,0) and to (0,10): 90°.
    EXPECT_EQ(c.result, "Metric : 90°");
    // A fourth press starts a new angle; the result stays.
    press(5, 5);
    EXPECT_EQ(s.angle, (tangle{{5, 5}, kUnsetPoint, kUnsetPoint}));
    EXPECT_EQ(c.result, "Metric : 90°");
    EXPECT_EQ(c.repaints, 4);
}

TEST_F(Press, AngleIsReportedWithoutScale) {
    c.mode = kAngleMode;
    s.echelle = kNoScale;
    s.langue = 0;
    press(10, 0);
    press(0, 0);
    press(10, 10);
    EXPECT_EQ(c.result, "Mesure : 45°");
}

TEST_F(Press, AngleWithAnArmOfZeroLengthFailsAndLeavesTheThirdPoint) {
    c.mode = kAngleMode;
    press(10, 0);
    press(0, 0);
    c.result = "before";
    // The third point is stored before the fault is raised, so B stays placed; with all three
    // points set, the next press starts a new angle.
    EXPECT_THROW(press(0, 0), EInvalidOp);
    EXPECT_EQ(s.angle.B, (TPoint{0, 0}));
    EXPECT_EQ(c.result, "before");
    EXPECT_EQ(c.repaints, 2);  // no repaint after the fault
    press(3, 3);               // the next press starts a new angle
    EXPECT_EQ(s.angle, (tangle{{3, 3}, kUnsetPoint, kUnsetPoint}));
}

TEST_F(Press, SegmentsModeBuildsAChain) {
    c.mode = kSegmentsMode;
    s.echelle = 0.1;
    s.segment = createSegment({1, 1}, {2, 2});
    s.angle = {{1, 1}, {2, 2}, {3, 3}};
    press(0, 0);
    EXPECT_EQ(s.debut, (TPoint{0, 0}));
    EXPECT_EQ(c.result, "untouched");
    EXPECT_EQ(s.segment, (tsegment{kUnsetPoint, kUnsetPoint}));
    EXPECT_EQ(s.angle, (tangle{kUnsetPoint, kUnsetPoint, kUnsetPoint}));
    press(30, 40);
    ASSERT_EQ(s.segments.size(), 1u);
    // After the first segment, debut holds kChainStarted, and later presses chain from the last
    // segment's end.
    EXPECT_EQ(s.debut, kChainStarted);
    EXPECT_EQ(c.result, "Metric : 5 mm");
    press(30, 100);
    ASSERT_EQ(s.segments.size(), 2u);
    EXPECT_EQ(s.segments[1], createSegment({30, 40}, {30, 100}));
    // 50 px plus 60 px at 0.1 mm per px gives 11 mm in total.
    EXPECT_EQ(c.result, "Metric : 11 mm");
    EXPECT_EQ(s.debut, kChainStarted);
}

TEST_F(Press, SegmentsModeWithoutScaleShowsTheBarePrefix) {
    c.mode = kSegmentsMode;
    s.echelle = kNoScale;
    press(0, 0);
    press(3, 4);
    EXPECT_EQ(c.result, "Metric : ");
}

TEST_F(Press, OtherModesClearTheChain) {
    // Every mode other than the chain mode empties the chain on a press.
    for (int mode : {kSegmentMode, kAngleMode, kManualScaleMode}) {
        s.segments = {createSegment({0, 0}, {1, 1})};
        c.mode = mode;
        press(1, 1);
        EXPECT_TRUE(s.segments.empty()) << mode;
    }
}

TEST_F(Press, ManualScaleCalibratesFromTheKnownLength) {
    c.mode = kManualScaleMode;
    c.known = 10;
    s.debut = {4, 4};
    press(0, 0);
    EXPECT_EQ(s.s_echelle.A, (TPoint{0, 0}));
    EXPECT_EQ(s.debut, kUnsetPoint);
    EXPECT_EQ(c.scale, "untouched");
    press(30, 40);
    // 10 mm over a 50 px segment gives 0.2 mm per px; the text shows 50 / 10 = 5 pixels per mm.
    EXPECT_EQ(s.echelle, 0.2);
    EXPECT_EQ(c.scale, " mm / 50 = 5 pixels / mm");
    // Changing the known length later does not change the scale.
    c.known = 99;
    EXPECT_EQ(s.echelle, 0.2);
    // A third press starts a new calibration and keeps the scale.
    press(1, 1);
    EXPECT_EQ(s.s_echelle, (tsegment{{1, 1}, kUnsetPoint}));
    EXPECT_EQ(c.scale, " mm ");
    EXPECT_EQ(s.echelle, 0.2);
    // The scale stays when measuring in another mode.
    c.mode = kSegmentMode;
    press(0, 0);
    press(0, 10);
    EXPECT_EQ(c.result, "Metric : 2 mm");
}

TEST_F(Press, ManualScaleTextsHaveTwoDecimals) {
    c.mode = kManualScaleMode;
    c.known = 7;
    press(0, 0);
    press(1, 1);
    EXPECT_EQ(c.scale, " mm / 1.41 = 0.2 pixels / mm");
}

TEST_F(Press, ManualScaleOnTheSamePixelFailsWithDivisionByZero) {
    c.mode = kManualScaleMode;
    const double before = s.echelle;
    press(5, 5);
    // 10 mm over 0 px divides by zero; B is stored, but the scale and the texts stay as they were.
    EXPECT_THROW(press(5, 5), EZeroDivide);
    EXPECT_EQ(s.s_echelle.B, (TPoint{5, 5}));
    EXPECT_EQ(s.echelle, before);
    EXPECT_EQ(c.scale, "untouched");
    EXPECT_EQ(c.repaints, 1);
    press(8, 8);  // both placed: a new calibration starts
    EXPECT_EQ(s.s_echelle, (tsegment{{8, 8}, kUnsetPoint}));
}

TEST_F(Press, ManualScaleWithZeroKnownLengthOnOnePixelIsInvalid) {
    c.mode = kManualScaleMode;
    c.known = 0;
    press(5, 5);
    EXPECT_THROW(press(5, 5), EInvalidOp);  // 0 / 0
    EXPECT_EQ(s.s_echelle.B, (TPoint{5, 5}));
}

TEST_F(Press, ManualScaleWithZeroKnownLengthLeavesScaleZero) {
    c.mode = kManualScaleMode;
    c.known = 0;
    press(0, 0);
    // echelle becomes 0 / 5 = 0 before pixels per mm divides 5 by 0, so the scale changes even
    // though the press throws.
    EXPECT_THROW(press(3, 4), EZeroDivide);
    EXPECT_EQ(s.echelle, 0.0);
    EXPECT_EQ(c.scale, "untouched");
    EXPECT_EQ(c.repaints, 1);
}

TEST_F(Press, ManualScaleNegativeKnownLengthGivesNegativeTexts) {
    c.mode = kManualScaleMode;
    c.known = -10;
    press(0, 0);
    press(30, 40);
    // -10 / 50 = -0.2, and 50 / -10 = -5 pixels per mm.
    EXPECT_EQ(s.echelle, -0.2);
    EXPECT_EQ(c.scale, " mm / 50 = -5 pixels / mm");
}

TEST_F(Press, NoModeSelectedOnlyRepaints) {
    // -1 matches no mode, so the state is unchanged but a repaint is still counted.
    c.mode = -1;
    const MeasureState before = s;
    press(3, 3);
    EXPECT_EQ(s.debut, before.debut);
    EXPECT_EQ(s.angle, before.angle);
    EXPECT_EQ(c.repaints, 1);
}

}  // namespace
}  // namespace tolvara
