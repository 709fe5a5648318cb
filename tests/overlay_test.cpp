/*
 * Checks what paintOverlay, drawPoint, drawSegment and drawResultMarks draw, by reading back the
 * calls a RecordingCanvas records. The OverlayPaint fixture keeps one MeasureState, a 1000 x 600
 * picture and one canvas across paints, so a pen width set by one paint shows up in the next. Its
 * paint() maps a mode, radius and zoom to OverlayInputs, and marks() reduces the recorded calls to
 * Mark values, leaving out the picture stretch. Expected mark lists are compared in order, so they
 * also fix the order in which the overlay draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "measure/press.h"
#include "support/recording_canvas.h"
#include "view/overlay.h"
#include "view/results_overlay.h"
#include "view/zoom.h"

namespace tolvara {
namespace {

using testing::CanvasCall;
using testing::CanvasOp;
using testing::RecordingCanvas;

// The pen colour expected on the first stretch, since no paint has set the canvas pen before it.
constexpr Rgb kBlack{0, 0, 0};

// The state as the window's activation leaves it: nothing placed.
MeasureState activatedState() {
    // A fresh state, then resetForPicture(300) and langue = 1, as the tests below expect before
    // they place any point.
    MeasureState s;
    s.resetForPicture(300);
    s.langue = 1;
    return s;
}

// What a drawn call looks like, to compare with the record.
struct Mark {
    CanvasOp op;
    // For an ellipse these are its bounding box; for a line, its start and end points.
    int x1, y1, x2, y2;
    Rgb pen;
    int penWidth;
    // The defaulted equality lets EXPECT_EQ compare whole vectors of marks.
    friend bool operator==(const Mark&, const Mark&) = default;
};

// The bounding box of a circle: centre (20, 30) with radius 3 gives (17, 27)-(23, 33).
Mark circle(int cx, int cy, int r, Rgb color, int penWidth) {
    return {CanvasOp::Ellipse, cx - r, cy - r, cx + r, cy + r, color, penWidth};
}
// Lines are always expected 2 pixels wide, the width drawSegment sets before it draws.
Mark line(int x1, int y1, int x2, int y2, Rgb color) { return {CanvasOp::LineTo, x1, y1, x2, y2, color, 2}; }

// Googletest calls this to print a Mark when an expectation fails.
void PrintTo(const Mark& m, std::ostream* os) {
    *os << (m.op == CanvasOp::Ellipse ? "ellipse" : m.op == CanvasOp::LineTo ? "line" : "other") << " (" << m.x1
        << "," << m.y1 << ")-(" << m.x2 << "," << m.y2 << ") pen " << int(m.pen.r) << "/" << int(m.pen.g) << "/"
        << int(m.pen.b) << " w" << m.penWidth;
}

class OverlayPaint : public ::testing::Test {
protected:
    // Paints as the view does: a fresh brush, the pen kept from the last paint.
    void paint(int mode, int radius = 3, int zoom = 30, const Bitmap* bitmap = nullptr) {
        // A null bitmap means the fixture's own picture.
        const Bitmap& b = bitmap ? *bitmap : picture;
        // Each paint's record starts anew, so marks() and stretches() see only this paint; the pen
        // is kept.
        canvas.beginPaint();
        // The view size is the zoomed picture size: 1000 x 600 at zoom 30 gives 300 x 180.
        paintOverlay(canvas, OverlayInputs{state, b, mode, radius, zoom, zoomedLength(b.width(), zoom),
                                           zoomedLength(b.height(), zoom)});
    }

    // The marks drawn over the picture, with the pen each was drawn with.
    std::vector<Mark> marks() const {
        std::vector<Mark> out;
        for (const CanvasCall& c : canvas.drawn()) {
            // The picture stretch is not a mark; stretches() counts it separately.
            if (c.op == CanvasOp::StretchDraw) continue;
            // A filled mark: the brush must be of the pen's colour.
            EXPECT_EQ(c.brush, c.pen.color);
            out.push_back({c.op, c.x1, c.y1, c.x2, c.y2, c.pen.color, c.pen.width});
        }
        return out;
    }

    int stretches() const {
        int n = 0;
        // Counts over calls(), not drawn(), so a stretch is found wherever it falls in the record.
        for (const CanvasCall& c : canvas.calls()) n += c.op == CanvasOp::StretchDraw;
        return n;
    }

    MeasureState state = activatedState();
    Bitmap picture{1000, 600, PixelFormat::Rgb24};
    RecordingCanvas canvas;
};

// At zoom 30 the 1000 x 600 picture gives a 300 x 180 view.
TEST_F(OverlayPaint, StretchesThePictureFirstLeavingTheLastColumnAndRowToTheBackground) {
    paint(kSegmentMode, 3, 30);
    ASSERT_FALSE(canvas.calls().empty());
    const CanvasCall& first = canvas.calls().front();
    EXPECT_EQ(first.op, CanvasOp::StretchDraw);
    EXPECT_EQ(first.bitmap, &picture);
    // A 300 x 180 view: the box (0, 0)-(299, 179), its right and bottom edges excluded.
    EXPECT_EQ((std::vector<int>{first.x1, first.y1, first.x2, first.y2}), (std::vector<int>{0, 0, 299, 179}));
    EXPECT_EQ(stretches(), 1);
}

TEST_F(OverlayPaint, WithoutAPictureDrawsOnlyTheMarks) {
    // A default Bitmap: the overlay must skip the stretch but still draw the marks.
    const Bitmap none;
    state.debut = {40, 60};
    state.segment = {{100, 100}, {200, 50}};
    // At zoom 50 every picture coordinate halves: (40, 60) becomes (20, 30) and (200, 50) becomes
    // (100, 25).
    paint(kSegmentMode, 3, 50, &none);
    EXPECT_EQ(stretches(), 0);
    // The circle is 1 pixel wide because no segment has been drawn on this canvas yet.
    EXPECT_EQ(marks(), (std::vector<Mark>{circle(20, 30, 3, kRed, 1), line(50, 50, 100, 25, kRed)}));
}

TEST_F(OverlayPaint, SegmentModeDrawsThePendingStartAndTheLastSegment) {
    state.debut = {40, 60};
    state.segment = {{100, 100}, {200, 50}};
    paint(kSegmentMode, 4, 50);
    EXPECT_EQ(marks(), (std::vector<Mark>{circle(20, 30, 4, kRed, 1), line(50, 50, 100, 25, kRed)}));

    // The segment is drawn only once its second end is placed.
    state.segment.B = kUnsetPoint;
    // The width is now 2, kept from the previous paint, which drew a segment.
    paint(kSegmentMode, 4, 50);
    EXPECT_EQ(marks(), (std::vector<Mark>{circle(20, 30, 4, kRed, 2)}));
}

TEST_F(OverlayPaint, AngleModeDrawsRedArmEndsABlueVertexAndRedArms) {
    state.angle.A = {100, 200};
    state.angle.centre = {300, 400};
    // B is unset: the A end in red, the centre in blue, and one arm from A to the centre.
    paint(kAngleMode, 5, 50);
    EXPECT_EQ(marks(), (std::vector<Mark>{circle(50, 100, 5, kRed, 1), circle(150, 200, 5, kBlue, 1),
                                          line(50, 100, 150, 200, kRed)}));

    state.angle.B = {500, 100};
    // Now width 2, kept from the arm of the paint before; B's circle and arm follow the first arm.
    paint(kAngleMode, 5, 50);
    EXPECT_EQ(marks(), (std::vector<Mark>{circle(50, 100, 5, kRed, 2), circle(150, 200, 5, kBlue, 2),
                                          line(50, 100, 150, 200, kRed), circle(250, 50, 5, kRed, 2),
                                          line(250, 50, 150, 200, kRed)}));
}

TEST_F(OverlayPaint, AngleModeWithOnlyTheFirstArmEndDrawsOneRedCircle) {
    state.angle.A = {100, 200};
    // At zoom 100 points stay as placed; with no centre placed, neither vertex nor arm is drawn.
    paint(kAngleMode, 3, 100);
    EXPECT_EQ(marks(), (std::vector<Mark>{circle(100, 200, 3, kRed, 1)}));
}

TEST_F(OverlayPaint, SegmentsModeDrawsTheChainInOrderAndNeverTheChainMarker) {
    state.segments = {{{0, 0}, {100, 0}}, {{100, 0}, {100, 100}}, {{100, 100}, {40, 20}}};
    state.debut = kChainStarted;
    // The marker maps to (-1, -1) at 30 and 50, to the view's corner at 10 and
    // 25, and to (-2, -2) at 75 and 100: never a circle.
    for (int zoom : {10, 25, 30, 50, 75, 100}) {
        paint(kSegmentsMode, 3, zoom);
        // Maps a coordinate through correctPoint on a point with equal X and Y, so one helper
        // serves both axes.
        auto v = [zoom](int p) { return correctPoint({p, p}, zoom).X; };
        EXPECT_EQ(marks(), (std::vector<Mark>{line(v(0), v(0), v(100), v(0), kRed),
                                              line(v(100), v(0), v(100), v(100), kRed),
                                              line(v(100), v(100), v(40), v(20), kRed)}))
            << "zoom " << zoom;
    }
    // Other modes do not show the marker either.
    paint(kSegmentMode, 3, 100);
    EXPECT_TRUE(marks().empty());
}

TEST_F(OverlayPaint, SegmentsModeShowsThePendingStartBeforeTheFirstSegment) {
    state.debut = {10, 10};
    // No segments yet, so the only mark is the placed start at zoom 100.
    paint(kSegmentsMode, 3, 100);
    EXPECT_EQ(marks(), (std::vector<Mark>{circle(10, 10, 3, kRed, 1)}));
}

TEST_F(OverlayPaint, ManualScaleShowsABlueFirstPointThenOnlyTheBlueSegment) {
    state.s_echelle.A = {60, 80};
    paint(kManualScaleMode, 3, 50);
    // At zoom 50, A (60, 80) maps to (30, 40).
    EXPECT_EQ(marks(), (std::vector<Mark>{circle(30, 40, 3, kBlue, 1)}));

    state.s_echelle.B = {160, 80};
    // Once B is placed, the blue line replaces the first point's circle: no circle at either end.
    paint(kManualScaleMode, 3, 50);
    EXPECT_EQ(marks(), (std::vector<Mark>{line(30, 40, 80, 40, kBlue)}));
}

TEST_F(OverlayPaint, EachModeShowsOnlyItsOwnKeptPoints) {
    // Everything placed at once: switching the mode shows another set, with no press.
    state.debut = {10, 10};
    state.segment = {{20, 20}, {30, 30}};
    state.angle = {{40, 40}, {50, 50}, {60, 60}};
    state.segments = {{{70, 70}, {80, 80}}};
    state.s_echelle = {{90, 90}, {95, 95}};
    // Starting at width 2 makes every circle 2 pixels wide whatever the case order, since segment
    // mode draws its start before any line.
    canvas.setPenWidth(2);
    const Mark start = circle(10, 10, 3, kRed, 2);
    const struct { int mode; std::vector<Mark> marks; } cases[] = {
        {kSegmentMode, {start, line(20, 20, 30, 30, kRed)}},
        {kAngleMode, {start, circle(40, 40, 3, kRed, 2), circle(60, 60, 3, kBlue, 2), line(40, 40, 60, 60, kRed),
                      circle(50, 50, 3, kRed, 2), line(50, 50, 60, 60, kRed)}},
        {kSegmentsMode, {start, line(70, 70, 80, 80, kRed)}},
        {kManualScaleMode, {start, line(90, 90, 95, 95, kBlue)}},
        // An unknown index: the picture and the pending start only.
        {-1, {start}},
        {4, {start}},
    };
    for (const auto& c : cases) {
        paint(c.mode, 3, 100);
        // Every index, unknown ones included, stretches the picture exactly once.
        EXPECT_EQ(stretches(), 1) << "mode " << c.mode;
        EXPECT_EQ(marks(), c.marks) << "mode " << c.mode;
    }
}

TEST_F(OverlayPaint, UsesTheRadiusAsReadWhateverTheZoom) {
    state.debut = {200, 100};
    for (int zoom : {30, 100}) {
        for (int radius : {0, 1, 3, 50, 60}) {
            // The radius is passed unscaled: 0, and radii larger than the mapped point's distance
            // to the view's edge, are kept as given.
            paint(kSegmentMode, radius, zoom);
            // The expected centre comes from correctPoint, e.g. (200, 100) at zoom 30 gives (60,
            // 30).
            const TPoint p = correctPoint(state.debut, zoom);
            EXPECT_EQ(marks(), (std::vector<Mark>{circle(p.X, p.Y, radius, kRed, 1)}))
                << "radius " << radius << " zoom " << zoom;
        }
    }
}

TEST_F(OverlayPaint, CirclesKeepTheSegmentPenWidthFromThenOn) {
    state.debut = {100, 100};
    paint(kSegmentMode, 3, 100);
    EXPECT_EQ(marks(), (std::vector<Mark>{circle(100, 100, 3, kRed, 1)}));

    // A paint that draws a segment leaves the pen 2 pixels wide ...
    state.segment = {{0, 0}, {10, 10}};
    paint(kSegmentMode, 3, 100);
    // The segment's paint left the pen width at 2.
    EXPECT_EQ(canvas.pen().width, 2);

    // ... for every later paint, whatever its mode.
    state.unsetSegment();
    paint(kAngleMode, 3, 100);
    EXPECT_EQ(marks(), (std::vector<Mark>{circle(100, 100, 3, kRed, 2)}));
}

TEST_F(OverlayPaint, WritesPenAndBrushInTheHandlersOrder) {
    state.debut = {10, 20};
    state.segment = {{0, 0}, {10, 10}};
    paint(kSegmentMode, 3, 100);
    // The handler writes its own pen and brush colours, then each draw helper writes them again;
    // only drawSegment writes a width.
    const std::vector<CanvasOp> expected = {
        CanvasOp::StretchDraw,
        CanvasOp::PenColor, CanvasOp::BrushColor,  // the handler's own
        CanvasOp::PenColor, CanvasOp::BrushColor, CanvasOp::Ellipse,  // drawPoint
        CanvasOp::PenColor, CanvasOp::BrushColor, CanvasOp::PenWidth,  // drawSegment
        CanvasOp::MoveTo, CanvasOp::LineTo,
    };
    std::vector<CanvasOp> ops;
    for (const CanvasCall& c : canvas.calls()) ops.push_back(c.op);
    EXPECT_EQ(ops, expected);
    // The picture is drawn with the pen of the last paint and the view's own brush.
    EXPECT_EQ(canvas.calls()[0].pen.color, kBlack);
    EXPECT_EQ(canvas.calls()[0].brush, kViewBackground);
    // The handler's own pen and brush writes are red.
    EXPECT_EQ(canvas.calls()[1].color, kRed);
    EXPECT_EQ(canvas.calls()[2].color, kRed);
}

TEST(DrawPoint, TestsTheViewPointNotThePicturePoint) {
    // The cases show that the test is made on the mapped view point: a circle is drawn at view (0,
    // 0) but not at (-1, -1).
    const struct { TPoint point; int zoom; bool drawn; } cases[] = {
        {{-2, -2}, 30, false},  // maps to (-1, -1)
        {{-2, -2}, 50, false},
        {{-2, -2}, 25, true},   // maps to (0, 0)
        {{-2, -2}, 100, true},
        {kUnsetPoint, 100, false},
        {kUnsetPoint, 10, true},  // maps to (0, 0): callers test placement first
        {{0, 0}, 30, true},
    };
    for (const auto& c : cases) {
        // A fresh canvas per case, so a width of 1 is the canvas's initial width, untouched by
        // drawPoint.
        RecordingCanvas canvas;
        drawPoint(canvas, c.point, kBlue, 2, c.zoom);
        const auto drawn = canvas.drawn();
        ASSERT_EQ(drawn.size(), c.drawn ? 1u : 0u) << c.point.X << " at " << c.zoom;
        // The colours are set whether or not the circle is drawn; the width is not.
        EXPECT_EQ(canvas.pen().color, kBlue);
        EXPECT_EQ(canvas.pen().width, 1);
        if (c.drawn) {
            const TPoint p = correctPoint(c.point, c.zoom);
            // A radius of 2 around the mapped point.
            EXPECT_EQ((std::vector<int>{drawn[0].x1, drawn[0].y1, drawn[0].x2, drawn[0].y2}),
                      (std::vector<int>{p.X - 2, p.Y - 2, p.X + 2, p.Y + 2}));
            // Filled with the mark colour.
            EXPECT_EQ(drawn[0].brush, kBlue);
        }
    }
}

TEST(DrawPoint, KeepsAHugeTypedRadiusWithinTheCanvasRange) {
    RecordingCanvas canvas;
    // 10 + 2147483647 would overflow int, so the expected right edge stops at the int maximum
    // while the left edge keeps 10 - r.
    drawPoint(canvas, {10, 10}, kRed, 2147483647, 100);
    const auto drawn = canvas.drawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].x1, 10 - 2147483647);
    EXPECT_EQ(drawn[0].x2, 2147483647);
}

TEST(DrawSegment, SetsTheWideSolidPenEvenWhenAnEndIsUnset) {
    const tsegment cases[] = {{kUnsetPoint, {5, 5}}, {{5, 5}, kUnsetPoint}, {kUnsetPoint, kUnsetPoint}};
    for (const tsegment& s : cases) {
        RecordingCanvas canvas;
        // Each case has an unset end, so nothing is drawn, but pen width and colour are set
        // anyway.
        drawSegment(canvas, s, kBlue, 100);
        EXPECT_TRUE(canvas.drawn().empty());
        EXPECT_EQ(canvas.pen().width, 2);
        EXPECT_EQ(canvas.pen().color, kBlue);
    }
    // The chain marker is a placed end for a segment: the test is on picture points.
    RecordingCanvas canvas;
    // At zoom 100 the line starts at the marker's mapped x, -2, outside the view.
    drawSegment(canvas, {kChainStarted, {10, 10}}, kRed, 100);
    ASSERT_EQ(canvas.drawn().size(), 1u);
    EXPECT_EQ(canvas.drawn()[0].x1, -2);
}

// ---------------------------------------------------- outline, count, circle

TEST_F(OverlayPaint, AreaModeDrawsBlueSidesUnderRedCornersClosedOnceTheOutlineIs) {
    state.outline = {{100, 100}, {300, 100}, {300, 300}};
    // Three corners: two blue sides, then red corners 2 pixels wide, as the sides were drawn
    // first.
    paint(kAreaMode, 4, 50);
    EXPECT_EQ(marks(), (std::vector<Mark>{line(50, 50, 150, 50, kBlue), line(150, 50, 150, 150, kBlue),
                                          circle(50, 50, 4, kRed, 2), circle(150, 50, 4, kRed, 2),
                                          circle(150, 150, 4, kRed, 2)}));
    state.outlineClosed = true;
    // Closing adds the side from the last corner back to the first, (150, 150) to (50, 50).
    paint(kAreaMode, 4, 50);
    EXPECT_EQ(marks(), (std::vector<Mark>{line(50, 50, 150, 50, kBlue), line(150, 50, 150, 150, kBlue),
                                          line(150, 150, 50, 50, kBlue), circle(50, 50, 4, kRed, 2),
                                          circle(150, 50, 4, kRed, 2), circle(150, 150, 4, kRed, 2)}));
    // Another mode's paint shows none of it.
    paint(kSegmentMode, 4, 50);
    EXPECT_TRUE(marks().empty());
}

TEST_F(OverlayPaint, CountModeNumbersEachRedPointBesideItsCircle) {
    state.counted = {{100, 100}, {200, 40}};
    // The points map to view (50, 50) and (100, 20) at zoom 50.
    paint(kCountMode, 3, 50);
    const std::vector<CanvasCall> drawn = canvas.drawn();
    std::vector<std::string> numbers;
    int circles = 0;
    for (const CanvasCall& c : drawn) {
        if (c.op == CanvasOp::Ellipse) {
            ++circles;
            EXPECT_EQ(c.pen.color, kRed);
        }
        if (c.op != CanvasOp::Label) continue;
        numbers.push_back(c.text);
        EXPECT_EQ(c.pen.color, kRed) << "the number in red";
        // Numbers are drawn in red over the label background, not the mark's fill.
        EXPECT_EQ(c.brush, kLabelBackground);
    }
    EXPECT_EQ(circles, 2);
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2"}));
    // Right of the second point's circle (view (100, 20), radius 3), across its middle.
    const CanvasCall& second = drawn.back();
    // The label starts 2 pixels past the circle's right edge: centre x 100 plus radius 3 plus 2.
    EXPECT_EQ(second.x1, 100 + 3 + 2);
    EXPECT_LT(second.y1, 20);
    EXPECT_GT(second.y2, 20);
}

TEST_F(OverlayPaint, CircleModeDrawsTheCircleThroughTheThreePointsAtTheZoom) {
    // Centre (300, 300), radius 100 pixels.
    state.rim = {{300, 200}, {400, 300}, {300, 400}};
    for (int zoom : {100, 30, 7}) {
        paint(kCircleMode, 3, zoom);
        // Centre and radius scale with the zoom; X and Y of the centre are equal, so cx stands for
        // both.
        const double cx = 300 * zoom / 100.0, r = 100 * zoom / 100.0;
        int lines = 0, circles = 0;
        for (const Mark& m : marks()) {
            if (m.op == CanvasOp::Ellipse) {
                ++circles;
                EXPECT_EQ(m.pen, kRed);
                continue;
            }
            ++lines;
            EXPECT_EQ(m.pen, kBlue);
            for (auto [x, y] : {std::pair{m.x1, m.y1}, std::pair{m.x2, m.y2}})
                EXPECT_NEAR(std::hypot(x - cx, y - cx), r, 1.0) << "at " << zoom << " %: (" << x << ", " << y << ")";
        }
        // The circle is drawn as at least 24 blue lines, with the three red points after them.
        EXPECT_GE(lines, 24) << zoom;
        EXPECT_EQ(circles, 3) << zoom << ": the points over the line";
    }
    // Two points, or three in line: the points alone.
    state.rim = {{0, 0}, {10, 10}, {30, 30}};
    paint(kCircleMode, 3, 100);
    EXPECT_EQ(marks().size(), 3u);
    state.rim.pop_back();
    paint(kCircleMode, 3, 100);
    // With two points left, two circles.
    EXPECT_EQ(marks().size(), 2u);
}

TEST(KindRows, AreDrawnClosedNumberedAndRoundAtTheZoom) {
    // One kept row of each kind: an area outline, three counted points and three rim points on the
    // circle with centre (300, 300) and radius 100.
    std::vector<ResultMark> marks(3);
    marks[0].mode = kAreaMode;
    marks[0].points = {{100, 100}, {300, 100}, {300, 300}};
    marks[0].label = "1: 200 mm²";
    marks[1].mode = kCountMode;
    marks[1].points = {{500, 500}, {600, 500}, {700, 500}};
    marks[1].label = "2: 3 points";
    marks[2].mode = kCircleMode;
    marks[2].points = {{300, 200}, {400, 300}, {300, 400}};
    marks[2].label = "3: Ø 20 mm";
    for (int zoom : {100, 30}) {
        ResultMarksStyle style;
        style.zoomPosition = zoom;
        RecordingCanvas canvas;
        drawResultMarks(canvas, marks, style);
        // Same mapping as in the chain test; X and Y match for a diagonal point.
        auto v = [zoom](int p) { return correctPoint({p, p}, zoom).X; };
        std::vector<std::string> labels;
        int dots = 0;
        bool closingSide = false;
        int onCircle = 0;
        const double cx = 300 * zoom / 100.0, r = 100 * zoom / 100.0;
        for (const CanvasCall& c : canvas.drawn()) {
            if (c.op == CanvasOp::Label) labels.push_back(c.text);
            if (c.op == CanvasOp::Ellipse) ++dots;
            if (c.op != CanvasOp::LineTo) continue;
            // The area's closing side, from its last corner (300, 300) back to its first (100,
            // 100), mapped at the zoom.
            if (c.x1 == v(300) && c.y1 == v(300) && c.x2 == v(100) && c.y2 == v(100)) closingSide = true;
            // Only each line's end point is checked against the zoomed circle.
            if (std::abs(std::hypot(c.x2 - cx, c.y2 - cx) - r) <= 1.0) ++onCircle;
        }
        EXPECT_TRUE(closingSide) << zoom << ": the outline's last corner back to its first";
        // Dots come only from the count row, one per counted point; the area and circle rows draw
        // none.
        EXPECT_EQ(dots, 3) << zoom << ": one dot a counted point";
        EXPECT_GE(onCircle, 24) << zoom;
        // Each counted point's number, and every row's label.
        for (const char* text : {"1", "2", "3", "1: 200 mm²", "2: 3 points", "3: Ø 20 mm"})
            EXPECT_NE(std::find(labels.begin(), labels.end(), text), labels.end()) << zoom << ": " << text;
    }
}

}  // namespace
}  // namespace tolvara
