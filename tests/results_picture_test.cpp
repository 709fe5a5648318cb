// The results table's rows drawn over the picture, a press on their labels,
// and the picture exported with them: the drawing calls, the scale bar, and
// the files written, reopened through the window's own loader.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/errors.h"
#include "measure/number_text.h"
#include "picture/picture_writer.h"
#include "support/fake_desktop.h"
#include "support/jpeg_writer.h"
#include "support/keyboard.h"
#include "support/png_writer.h"
#include "support/recording_canvas.h"
#include "ui/form/unit1.h"
#include "view/picture_export.h"
#include "view/results_overlay.h"
#include "view/zoom.h"

namespace tolvara {
namespace {

using testing::CanvasCall;
using testing::CanvasOp;
using testing::RecordingCanvas;
using testing::TempDir;

// Endpoints of one drawn line. The defaulted equality lets whole vectors of them be compared in a
// single EXPECT_EQ.
struct Line {
    int x1, y1, x2, y2;
    friend bool operator==(const Line&, const Line&) = default;
};

// Keeps only the LineTo calls, in recorded order, so an expected list fixes each line's order as
// well as its ends. Labels and every other call are dropped.
std::vector<Line> linesOf(const RecordingCanvas& canvas) {
    std::vector<Line> lines;
    for (const CanvasCall& c : canvas.drawn())
        if (c.op == CanvasOp::LineTo) lines.push_back({c.x1, c.y1, c.x2, c.y2});
    return lines;
}

// Labels in drawing order. A later label covers an earlier one, so the last element is the
// topmost.
std::vector<CanvasCall> labelsOf(const RecordingCanvas& canvas) {
    std::vector<CanvasCall> labels;
    for (const CanvasCall& c : canvas.drawn())
        if (c.op == CanvasOp::Label) labels.push_back(c);
    return labels;
}

// The default label is the text the first test checks for every case, so only the geometry varies
// there.
ResultMark mark(int mode, std::vector<TPoint> points, std::string label = "1: 10 mm") {
    ResultMark m;
    m.mode = mode;
    m.points = std::move(points);
    m.label = std::move(label);
    return m;
}

// A segment's or calibration's label sits at the midpoint plus a gap of lineWidth + 2 = 4: (160,
// 20) gives (164, 24). At 30 % the points scale first: (10, 20)-(310, 20) becomes (3, 6)-(93, 6),
// with midpoint (48, 6) and label at (52, 10). The calibration ticks keep their 7-pixel half
// length at every zoom, which is why they run from -4 to 10 around row 3.
TEST(ResultMarks, EachKindOfRowIsDrawnAtTheViewsZoom) {
    struct Case {
        const char* what;
        ResultMark mark;
        int zoom;
        std::vector<Line> lines;
        TPoint labelAt;  // the label box's top-left corner
    };
    // An angle's arms both start at its second point, the vertex (10, 20), and its label sits at
    // the vertex plus 4, at (14, 24). A chain's label sits at its last point plus 4, at (314,
    // 164). The unset middle point is skipped, so (10, 10) joins (20, 10) directly.
    const std::vector<Case> cases{
        {"segment", mark(kSegmentMode, {{10, 20}, {310, 20}}), 100, {{10, 20, 310, 20}}, {164, 24}},
        {"segment at 30 %", mark(kSegmentMode, {{10, 20}, {310, 20}}), 30, {{3, 6, 93, 6}}, {52, 10}},
        {"angle: two arms from the vertex", mark(kAngleMode, {{110, 20}, {10, 20}, {10, 120}}), 100,
         {{10, 20, 110, 20}, {10, 20, 10, 120}}, {14, 24}},
        {"angle at 30 %", mark(kAngleMode, {{110, 20}, {10, 20}, {10, 120}}), 30, {{3, 6, 33, 6}, {3, 6, 3, 36}}, {7, 10}},
        {"chain: its polyline, the label at its end", mark(kSegmentsMode, {{10, 10}, {310, 10}, {310, 160}}), 100,
         {{10, 10, 310, 10}, {310, 10, 310, 160}}, {314, 164}},
        {"chain at 30 %", mark(kSegmentsMode, {{10, 10}, {310, 10}, {310, 160}}), 30, {{3, 3, 93, 3}, {93, 3, 93, 48}},
         {97, 52}},
        // The ticks cross the ends, half the label's height (14) each side.
        {"calibration with its end ticks", mark(kManualScaleMode, {{10, 10}, {110, 10}}), 100,
         {{10, 10, 110, 10}, {10, 3, 10, 17}, {110, 17, 110, 3}}, {64, 14}},
        {"calibration at 30 %", mark(kManualScaleMode, {{10, 10}, {110, 10}}), 30,
         {{3, 3, 33, 3}, {3, -4, 3, 10}, {33, 10, 33, -4}}, {22, 7}},
        {"unset points are left out", mark(kSegmentsMode, {{10, 10}, kUnsetPoint, {20, 10}}), 100, {{10, 10, 20, 10}},
         {24, 14}},
    };
    // Each case draws one mark on a fresh canvas, so every recorded line and label belongs to that
    // mark alone.
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        ResultMarksStyle style;
        style.zoomPosition = c.zoom;
        drawResultMarks(canvas, {c.mark}, style);
        EXPECT_EQ(linesOf(canvas), c.lines) << c.what;
        // An unselected row draws every line, ticks included, in kResultColor at width 2.
        for (const CanvasCall& call : canvas.drawn()) {
            if (call.op != CanvasOp::LineTo) continue;
            EXPECT_EQ(call.pen.color, kResultColor) << c.what;
            EXPECT_EQ(call.pen.width, 2) << c.what;
        }
        const std::vector<CanvasCall> labels = labelsOf(canvas);
        // Exactly one label per mark, however many lines it has.
        ASSERT_EQ(labels.size(), 1u) << c.what;
        EXPECT_EQ(labels[0].text, "1: 10 mm");
        EXPECT_EQ((TPoint{labels[0].x1, labels[0].y1}), c.labelAt) << c.what;
        // The default style's label box is 14 high, and its width comes from labelWidth for the
        // same text and height.
        EXPECT_EQ(labels[0].y2 - labels[0].y1, 14);
        EXPECT_EQ(labels[0].x2 - labels[0].x1, labelWidth("1: 10 mm", 14));
        EXPECT_EQ(labels[0].pen.color, kResultColor);
        EXPECT_EQ(labels[0].brush, kLabelBackground);
    }
}

// The selected row is drawn after all the others, its line at width 4 instead of 2, and its line
// and label in kSelectedResultColor.
TEST(ResultMarks, TheSelectedRowIsDrawnLastWiderInItsOwnColour) {
    std::vector<ResultMark> marks{mark(kSegmentMode, {{0, 0}, {100, 0}}, "1: a"),
                                  mark(kSegmentMode, {{0, 50}, {100, 50}}, "2: b"),
                                  mark(kSegmentMode, {{0, 90}, {100, 90}}, "3: c")};
    marks[0].selected = true;
    RecordingCanvas canvas;
    drawResultMarks(canvas, marks, ResultMarksStyle{});
    const std::vector<CanvasCall> labels = labelsOf(canvas);
    ASSERT_EQ(labels.size(), 3u);
    // Unselected rows keep their order, "2: b" then "3: c", and the selected "1: a" comes last.
    EXPECT_EQ(labels[0].text, "2: b");
    EXPECT_EQ(labels[2].text, "1: a");
    EXPECT_EQ(labels[2].pen.color, kSelectedResultColor);
    // Every line under the labels, the selected row's last.
    const auto lines = canvas.drawn();
    // The three labels must be the last three calls. This holds only if every line, the selected
    // one included, is drawn before any label.
    const auto firstLabel = std::find_if(lines.begin(), lines.end(),
                                         [](const CanvasCall& c) { return c.op == CanvasOp::Label; });
    ASSERT_EQ(lines.end() - firstLabel, 3);
    // The call just before the first label is the selected row's line at y 0. lines[0] is row 2's
    // ordinary line.
    const CanvasCall& selectedLine = *(firstLabel - 1);
    EXPECT_EQ(selectedLine.op, CanvasOp::LineTo);
    EXPECT_EQ(selectedLine.y1, 0);
    EXPECT_EQ(selectedLine.pen.color, kSelectedResultColor);
    EXPECT_EQ(selectedLine.pen.width, 4);
    EXPECT_EQ(lines[0].pen.width, 2);
    EXPECT_EQ(lines[0].pen.color, kResultColor);
}

TEST(ResultMarks, APressFindsTheLabelUnderItTopmostFirst) {
    // Two labels overlapping, on a picture with no other place for the
    // second: the second drawn lies on top, unless the first is selected.
    std::vector<ResultMark> marks{mark(kSegmentMode, {{0, 0}, {100, 0}}, "1: 10 mm"),
                                  mark(kSegmentMode, {{10, 0}, {110, 0}}, "2: 10 mm")};
    // Label places are the midpoints (50, 0) and (60, 0) plus the gap of 4. The 130 x 18 area
    // leaves no room to move the second label, so the two boxes overlap.
    ResultMarksStyle style;  // labels from (54, 4) and (64, 4), 14 high
    style.areaWidth = 130;
    style.areaHeight = 18;
    // (55, 5) lies only in the first box, because the second starts at x 64.
    EXPECT_EQ(markAtLabel(marks, style, 55, 5), 0u);
    // The point lies in both boxes. The second was drawn later, so it is topmost and wins.
    EXPECT_EQ(markAtLabel(marks, style, 70, 10), 1u);
    // A box 14 high from row 4 covers rows 4 to 17, so its bottom edge is exclusive.
    EXPECT_EQ(markAtLabel(marks, style, 70, 17), 1u) << "the last row of the box";
    EXPECT_EQ(markAtLabel(marks, style, 70, 18), std::nullopt) << "below the box";
    EXPECT_EQ(markAtLabel(marks, style, 53, 10), std::nullopt) << "left of the first box";
    // Only label boxes answer a press. The segment's own line does not.
    EXPECT_EQ(markAtLabel(marks, style, 50, 0), std::nullopt) << "on the line, not the label";
    // Selecting row 0 moves it to the end of the drawing order, so it becomes topmost where the
    // boxes overlap.
    marks[0].selected = true;
    EXPECT_EQ(markAtLabel(marks, style, 70, 10), 0u);
    // At another zoom the labels move with their drawing.
    EXPECT_EQ(markAtLabel(marks, style, 30, 5), std::nullopt);
    // Zoom 50 halves the points, giving midpoints (25, 0) and (30, 0). Adding the gap puts the
    // first box at (29, 4), which now contains (30, 5).
    style.zoomPosition = 50;  // the first label from (29, 4), the second from (34, 4)
    EXPECT_EQ(markAtLabel(marks, style, 30, 5), 0u);
}

// Eight segments 3 pixels apart, as a user measuring one feature again and
// again leaves them; the label of each names its row.
std::vector<ResultMark> closeSegments() {
    // The rows sit at y 50, 53, … 71. Each label starts with its index 0 to 7, so std::stoi on a
    // label's text finds its mark.
    std::vector<ResultMark> marks;
    for (int i = 0; i < 8; ++i)
        marks.push_back(mark(kSegmentMode, {{10, 50 + 3 * i}, {110, 50 + 3 * i}}, std::to_string(i) + ": 10.00 mm"));
    return marks;
}

// Leaders are told apart from segment lines only by pen width: 1 in the view and 2 in the 3000 x
// 2000 export.
TEST(ResultMarks, LabelsOfRowsCloseTogetherNeverCoverEachOtherAndAMovedOneHasALeader) {
    struct Case {
        const char* what;
        ResultMarksStyle style;
        int leaderWidth;
    };
    ResultMarksStyle atZoom30;
    atZoom30.zoomPosition = 30;
    const std::vector<Case> cases{
        {"view at 100 %", ResultMarksStyle{}, 1},
        {"view at 30 %", atZoom30, 1},
        {"exported picture of 3000 x 2000 pixels", exportMarksStyle(3000, 2000), 2},
    };
    const std::vector<ResultMark> marks = closeSegments();
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        drawResultMarks(canvas, marks, c.style);
        const std::vector<CanvasCall> drawn = canvas.drawn();
        // This is the same offset from the anchor, in both directions, that places a label by
        // default.
        const int gap = c.style.lineWidth + 2;
        // The leaders lie under the labels, drawn in the labels' order.
        std::vector<CanvasCall> labels, leaders;
        // One pass sorts labels from leaders, and fails on any line drawn after the first label.
        for (const CanvasCall& call : drawn) {
            if (call.op == CanvasOp::Label) labels.push_back(call);
            if (call.op == CanvasOp::LineTo) {
                EXPECT_TRUE(labels.empty()) << c.what << ": a line over a label";
                if (call.pen.width == c.leaderWidth) leaders.push_back(call);
            }
        }
        // Leaders are consumed in label order, so the nth moved label pairs with the nth leader.
        std::size_t leader = 0;
        for (const CanvasCall& call : labels) {
            // std::stoi reads the leading index before the colon and ignores the rest of the text.
            const ResultMark& m = marks[static_cast<std::size_t>(std::stoi(call.text))];
            const TPoint a = correctPoint(m.points[0], c.style.zoomPosition);
            const TPoint b = correctPoint(m.points[1], c.style.zoomPosition);
            // The anchor is computed in drawn coordinates, after correctPoint applies the zoom,
            // using integer halving.
            const TPoint anchor{(a.X + b.X) / 2, (a.Y + b.Y) / 2};
            if (TPoint{call.x1, call.y1} == TPoint{anchor.X + gap, anchor.Y + gap}) continue;  // its default place
            // Moved: a leader from the segment's middle to the label's edge nearest it.
            ASSERT_LT(leader, leaders.size()) << c.what << ", " << call.text;
            const CanvasCall& l = leaders[leader++];
            EXPECT_EQ((TPoint{l.x1, l.y1}), anchor) << c.what << ", " << call.text;
            // The leader's far end must fall inside the label's box, counting the left and top
            // edges but not the right and bottom ones.
            EXPECT_TRUE(l.x2 >= call.x1 && l.x2 < call.x2 && l.y2 >= call.y1 && l.y2 < call.y2)
                << c.what << ", " << call.text;
        }
        EXPECT_EQ(leader, leaders.size()) << c.what << ": a leader for each moved label only";
        // Without this check the case would pass even if no label had been moved.
        EXPECT_GT(leaders.size(), 0u) << c.what;
        ASSERT_EQ(labels.size(), marks.size()) << c.what;
        // Every pair of labels is checked with LabelBox::intersects, built from left, top, width
        // and height.
        for (std::size_t i = 0; i < labels.size(); ++i)
            for (std::size_t j = 0; j < i; ++j) {
                const LabelBox bi{labels[i].x1, labels[i].y1, labels[i].x2 - labels[i].x1, labels[i].y2 - labels[i].y1};
                const LabelBox bj{labels[j].x1, labels[j].y1, labels[j].x2 - labels[j].x1, labels[j].y2 - labels[j].y1};
                EXPECT_FALSE(bi.intersects(bj)) << c.what << ": " << labels[j].text << " and " << labels[i].text;
            }
    }
}

TEST(ResultMarks, ASelectionNeverMovesALabel) {
    std::vector<ResultMark> marks = closeSegments();
    // The loop dereferences each place, and every closeSegments mark has two set points. Comparing
    // the boxes shows that placement ignores selection.
    const auto boxes = [](const std::vector<ResultMark>& m) {
        std::vector<LabelBox> out;
        for (const std::optional<LabelPlace>& place : placeResultLabels(m, ResultMarksStyle{}))
            out.push_back(place->box);
        return out;
    };
    const std::vector<LabelBox> before = boxes(marks);
    marks[3].selected = true;
    EXPECT_EQ(boxes(marks), before);
    // A press finds a label where it was moved to.
    const std::optional<LabelPlace> moved = placeResultLabels(marks, ResultMarksStyle{})[1];
    // In this layout row 1's label is away from its default place. A press one pixel inside its
    // corner still finds row 1 while row 3 is selected.
    ASSERT_TRUE(moved && moved->moved);
    EXPECT_EQ(markAtLabel(marks, ResultMarksStyle{}, moved->box.left + 1, moved->box.top + 1), 1u);
}

// First case: 100 DPI is 0.254 mm per pixel. An eighth to a quarter of 1200 is 150 to 300 pixels,
// or 38.1 to 76.2 mm. 50 mm is the round length in that range, and its 196.85 pixels round to 197.
TEST(ScaleBar, ARoundLengthBetweenAnEighthAndAQuarterOfTheWidth) {
    struct Case {
        double mmPerPixel;
        int width;
        double mm;
        int pixels;
        const char* label;
    };
    // At 72 DPI, 20 mm is 56.69 pixels, rounded to 57. At 300 DPI it is 236.2, rounded to 236. In
    // the 40-wide case, 10 mm lands exactly on the quarter and is accepted, so the upper bound is
    // inclusive. In the last case, 180 pixels gives 22.5 to 45 pixels, or 2.25 to 4.5 mm, which
    // holds no round length.
    const std::vector<Case> cases{
        {25.4 / 100, 1200, 50, 197, "50 mm"},   // 150 ... 300 pixels
        {25.4 / 72, 400, 20, 57, "20 mm"},      // 50 ... 100
        {25.4 / 300, 1000, 20, 236, "20 mm"},   // 125 ... 250
        {0.001, 1000, 0.2, 200, "0.2 mm"},      // below a millimetre
        {1, 40, 10, 10, "10 mm"},               // a quarter exactly
        // From 2 to 5 the step is wider than from an eighth to a quarter:
        // the longest below the quarter, 2 mm of 4.5.
        {0.1, 180, 2, 20, "2 mm"},
    };
    for (const Case& c : cases) {
        const std::optional<ScaleBar> bar = chooseScaleBar(c.mmPerPixel, c.width);
        ASSERT_TRUE(bar) << c.width;
        EXPECT_DOUBLE_EQ(bar->millimetres, c.mm) << c.width;
        EXPECT_EQ(bar->pixels, c.pixels) << c.width;
        EXPECT_EQ(bar->label, c.label);
    }
    // A missing or zero scale gives no bar at all.
    EXPECT_EQ(chooseScaleBar(kNoScale, 1000), std::nullopt);
    EXPECT_EQ(chooseScaleBar(0, 1000), std::nullopt);
    // The label follows the decimal separator in force. It is put back to "." so that later tests
    // see the default.
    setDecimalSeparator(",");
    EXPECT_EQ(chooseScaleBar(0.001, 1000)->label, "0,2 mm");
    setDecimalSeparator(".");
}

// The density is 25.4 divided by mm per pixel, rounded: 0.1 gives 254, and 0.3 gives 84.67,
// rounded to 85. kNoScale gives 0.
TEST(PictureExport, DensityOfTheScaleInForceAndSizesThatStayReadable) {
    EXPECT_EQ(exportDensity(25.4 / 72), 72);
    EXPECT_EQ(exportDensity(25.4 / 300), 300);
    EXPECT_EQ(exportDensity(0.1), 254) << "a calibration of 10 pixels per mm";
    EXPECT_EQ(exportDensity(0.3), 85) << "3.33 pixels per mm, 84.67 rounded";
    EXPECT_EQ(exportDensity(kNoScale), 0);
    // Pixels per metre is dpi divided by 0.0254, rounded: 72 gives 2834.6, rounded to 2835, and
    // 300 gives 11811.02, rounded to 11811.
    EXPECT_EQ(pixelsPerMetre(72), 2835u);
    EXPECT_EQ(pixelsPerMetre(300), 11811u);

    // Export styles grow with the picture's size and draw at zoom 100, so marks land on picture
    // pixels.
    const ResultMarksStyle big = exportMarksStyle(6000, 4000);
    EXPECT_EQ(big.labelHeight, 67);
    EXPECT_EQ(big.lineWidth, 8);
    EXPECT_EQ(big.zoomPosition, 100);
    const ResultMarksStyle small = exportMarksStyle(300, 200);
    EXPECT_EQ(small.labelHeight, 12) << "never smaller than the view's letters";
    EXPECT_EQ(small.lineWidth, 2);
}

// A 1200 x 600 picture takes the minimum label height of 12. Of the three lines, the segment comes
// first and the bar last; the middle one is not checked.
TEST(PictureExport, TheMarksAndTheScaleBarInPicturePixels) {
    Bitmap picture(1200, 600, PixelFormat::Rgb24);
    PictureExportJob job{picture, {mark(kSegmentMode, {{100, 100}, {700, 100}}, "1: 152.4 mm")}, 25.4 / 100};
    RecordingCanvas canvas;
    drawExportMarks(canvas, job);
    const std::vector<Line> lines = linesOf(canvas);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (Line{100, 100, 700, 100}));
    // The bar: 50 mm at 100 DPI, 197 pixels, from the left margin (one label
    // height, 12), two line widths over its label at the bottom.
    EXPECT_EQ(lines[2], (Line{12, 572, 12 + 197, 572}));
    const std::vector<CanvasCall> labels = labelsOf(canvas);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, "1: 152.4 mm");
    EXPECT_EQ(labels[0].y2 - labels[0].y1, 12);
    // The scale label starts at the left margin, and its bottom is one margin above the picture's
    // bottom, at 588. Its top is therefore 576, and the bar lies two widths of 2 above that, at
    // 572.
    EXPECT_EQ(labels[1].text, "50 mm");
    EXPECT_EQ(labels[1].x1, 12);
    EXPECT_EQ(labels[1].y2, 600 - 12);
}

// The segment's default label place would be (64, 564), 12 high down to row 576. That crosses the
// bar's band from row 569.
TEST(PictureExport, NoLabelCoversTheScaleBar) {
    // 50 mm at 100 DPI: the bar from (12, 572), 197 pixels, its label under
    // it from row 576; a segment just over it would put its label on the bar.
    Bitmap picture(1200, 600, PixelFormat::Rgb24);
    PictureExportJob job{picture, {mark(kSegmentMode, {{20, 560}, {100, 560}}, "1: 20.32 mm")}, 25.4 / 100};
    RecordingCanvas canvas;
    drawExportMarks(canvas, job);
    const std::vector<CanvasCall> labels = labelsOf(canvas);
    ASSERT_EQ(labels.size(), 2u);
    ASSERT_EQ(labels[1].text, "50 mm");
    const CanvasCall& row = labels[0];
    // The bar's dark band is 3 line widths (2 each) thick around row 572.
    const LabelBox barAndLabel{12 - 2, 572 - 3, 197 + 4, labels[1].y2 - (572 - 3)};
    const LabelBox placed{row.x1, row.y1, row.x2 - row.x1, row.y2 - row.y1};
    EXPECT_FALSE(placed.intersects(barAndLabel)) << row.x1 << ", " << row.y1;
    EXPECT_NE((TPoint{row.x1, row.y1}), (TPoint{64, 564})) << "moved from its default place";
    // The moved label must still lie within the picture's 600 rows.
    EXPECT_GE(row.y1, 0);
    EXPECT_LE(row.y2, 600);
}

// The levels x * 3 + y run from 0 to 236, so they fit in a byte and differ along both axes. A
// scale of 25.4 / 200 gives 200 DPI, which the reopening window shows in SpinEdit1.
TEST(PictureExport, AGreyPictureIsWrittenAsColourRowsOfItsOwnLevels) {
    TempDir dir;
    Bitmap grey(70, 30, PixelFormat::Grey8);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 70; ++x) grey.scanLine(y)[x] = static_cast<std::uint8_t>(x * 3 + y);
    PictureExportJob job{grey, {}, 25.4 / 200};
    // The picture is written by exportPicture directly, without a window, with the last two
    // arguments null.
    ASSERT_TRUE(exportPicture(dir.file("grey.png"), job, nullptr, nullptr));
    MeasureSession session;
    testing::FakeDesktop desktop;
    TForm1 form(session, desktop);
    // The open dialog answers with the exported file. userActivate followed by the Button1 click
    // loads it.
    desktop.answer(form.OpenPictureDialog1, [&](const std::string&) { return dir.file("grey.png"); });
    form.userActivate();
    form.Button1.userClick();
    ASSERT_EQ(session.bitmap().width(), 70);
    EXPECT_EQ(form.SpinEdit1.text(), "200");
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 70; ++x) {
            const std::uint32_t level = static_cast<std::uint32_t>(x * 3 + y);
            // Each grey level comes back in the red, green and blue of an opaque pixel.
            ASSERT_EQ(session.bitmap().pixel(x, y), 0xff000000u | level << 16 | level << 8 | level) << x << ", " << y;
        }
}

// The window with a PNG picture whose every pixel is known.
class ResultsOnPicture : public ::testing::Test {
protected:
    // The answers are wired before userActivate. Reported messages collect in errors, the open
    // dialog returns chosen, and the save dialog records its proposed name and returns saveAs.
    ResultsOnPicture() {
        desktop.report = [this](const std::string& m) { errors.push_back(m); };
        desktop.answer(f.OpenPictureDialog1, [this](const std::string&) { return chosen; });
        desktop.answer(f.SavePictureDialog, [this](const std::string& proposed) {
            proposedName = proposed;
            return saveAs;
        });
        f.userActivate();
    }

    // The channels are x / 4, y / 4 and (x + y) / 8, each masked to a byte, with opaque alpha.
    // Neighbouring pixels differ by at most one level per channel.
    static std::uint32_t pixelOf(int x, int y) {
        // Smooth, so that a JPEG keeps it within a few levels, and different everywhere.
        return 0xff000000u | static_cast<std::uint32_t>((x / 4) & 0xff) << 16 |
               static_cast<std::uint32_t>((y / 4) & 0xff) << 8 | static_cast<std::uint32_t>(((x + y) / 8) & 0xff);
    }
    // The pHYs chunk carries dpi as pixels per metre, so the loader reads that density back. The
    // samples are the 0 to 255 channel values of pixelOf.
    std::string picture(const std::string& name, int width, int height, int dpi) {
        testing::PngRecipe recipe;
        recipe.width = width;
        recipe.height = height;
        recipe.phys = true;
        recipe.xPixelsPerUnit = recipe.yPixelsPerUnit = pixelsPerMetre(dpi);
        const std::string path = dir.file(name);
        testing::writeFile(path, testing::makePngOfPixels(recipe, [](int x, int y) {
                               const std::uint32_t p = pixelOf(x, y);
                               return std::vector<std::uint16_t>{static_cast<std::uint16_t>((p >> 16) & 0xff),
                                                                 static_cast<std::uint16_t>((p >> 8) & 0xff),
                                                                 static_cast<std::uint16_t>(p & 0xff)};
                           }));
        return path;
    }
    // chosen must be set before the click, because the open dialog's answer reads it at that
    // moment.
    void open(const std::string& path) {
        chosen = path;
        f.Button1.userClick();
    }
    void zoomTo(int percent) { f.TrackBar1.userMoveTo(percent); }
    void press(int x, int y) { f.PaintBox1.userMouseDown(x, y); }
    // A segment at zoom 100 from (10, 20) to (310, 20).
    void measureSegment() {
        // At zoom 100, view and picture pixels coincide, so this segment measures 300 picture
        // pixels.
        zoomTo(100);
        f.RadioGroup1.userSelect(kSegmentMode);
        press(10, 20);
        press(310, 20);
    }
    std::vector<CanvasCall> paintedLabels() {
        // beginPaint starts a new recording, so the returned labels come from this repaint only.
        canvas.beginPaint();
        f.PaintBox1.repaint();
        return labelsOf(canvas);
    }
    // Success means nothing was reported. A cancelled export reports nothing, so it also counts as
    // success.
    bool exportTo(const std::string& path) {
        saveAs = path;
        errors.clear();
        f.ExportPictureButton.userClick();
        return errors.empty();
    }
    std::vector<std::string> filesInDir() {
        std::vector<std::string> names;
        if (DIR* d = ::opendir(dir.path().c_str())) {
            while (const dirent* e = ::readdir(d))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
            ::closedir(d);
        }
        // The names are sorted so that listings compare equal whatever order readdir returns.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Order matters here: f is built from session and desktop, and repaints from f.PaintBox1 and
    // canvas, so each is declared before its user.
    MeasureSession session;
    testing::FakeDesktop desktop;
    TForm1 f{session, desktop};
    RecordingCanvas canvas;
    testing::RepaintRecorder repaints{f.PaintBox1, canvas};
    std::vector<std::string> errors;
    std::optional<std::string> chosen;
    std::optional<std::string> saveAs;
    std::string proposedName;
    TempDir dir;
};

// At 72 DPI, the 300-pixel segment is 300 × 25.4 / 72 = 105.83 mm, and the 100-pixel chain is
// 35.28 mm.
TEST_F(ResultsOnPicture, TheButtonDrawsTheRowsOfThePictureOnDisplayLabelledAsTheTableShowsThem) {
    open(picture("photo.png", 400, 300, 72));
    measureSegment();
    f.RadioGroup1.userSelect(kSegmentsMode);
    press(10, 100);
    press(110, 100);
    EXPECT_TRUE(paintedLabels().empty()) << "the view starts as it always did";

    f.ShowResultsButton.userClick();
    EXPECT_TRUE(f.ShowResultsButton.down());
    std::vector<CanvasCall> labels = paintedLabels();
    ASSERT_EQ(labels.size(), 2u);
    // A label is the row number, the text of the table's third column, and " mm".
    EXPECT_EQ(labels[0].text, "1: " + f.ResultsTable.cells()[0][2] + " mm");
    EXPECT_EQ(labels[0].text, "1: 105.83 mm");
    EXPECT_EQ(labels[1].text, "2: 35.28 mm");

    // French, with the regional comma: the values as the table shows them.
    setDecimalSeparator(",");
    // Index 0 switches the window to French, as the captions checked below show.
    f.RadioGroup2.userSelect(0);
    f.RadioGroup1.userSelect(kAngleMode);
    press(110, 200);
    press(10, 200);
    press(10, 250);
    // The separator is restored before painting, yet the label keeps the comma because it reuses
    // the table's text (see 466).
    setDecimalSeparator(".");
    labels = paintedLabels();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[2].text, "3: 90°");
    f.RadioGroup1.userSelect(kSegmentMode);
    setDecimalSeparator(",");
    press(10, 280);
    // 31 pixels is 31 × 25.4 / 72 = 10.936 mm, shown as "10,94".
    press(41, 280);
    setDecimalSeparator(".");
    EXPECT_EQ(paintedLabels().back().text, "4: 10,94 mm");
    EXPECT_EQ(f.ResultsTable.cells()[3][2], "10,94");
    EXPECT_EQ(f.ShowResultsButton.caption(), "Sur l'image");
    EXPECT_EQ(f.ExportPictureButton.caption(), "Exporter l'image…");
    f.RadioGroup2.userSelect(1);
    EXPECT_EQ(f.ShowResultsButton.caption(), "On picture");
    EXPECT_EQ(f.ExportPictureButton.caption(), "Export picture…");

    // Rows deleted or cleared leave the view at once.
    const int paintsBefore = repaints.count();
    canvas.beginPaint();
    f.ResultsTable.userDeleteRows({0});
    EXPECT_GT(repaints.count(), paintsBefore);
    labels = labelsOf(canvas);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].text, "2: 35.28 mm");

    // Rows of another picture are not drawn on this one.
    open(picture("other.png", 400, 300, 72));
    // The rows belong to photo.png, so the view of other.png draws none of them.
    EXPECT_TRUE(paintedLabels().empty());
    // After clearing, this click leaves the button up.
    f.ClearResultsButton.userClick();
    f.ShowResultsButton.userClick();
    EXPECT_FALSE(f.ShowResultsButton.down());
    EXPECT_TRUE(errors.empty());
}

TEST_F(ResultsOnPicture, APressOnALabelSelectsItsRowInsteadOfMeasuring) {
    open(picture("photo.png", 400, 300, 72));
    measureSegment();
    press(10, 100);
    press(110, 100);
    ASSERT_EQ(f.ResultsTable.cells().size(), 2u);
    // While the rows are not drawn, a press there measures.
    press(170, 30);
    // The press at (170, 30) lies where row 1's label would start, (164, 24). With the rows hidden
    // it starts a measurement instead.
    EXPECT_EQ(f.session.state().debut, (TPoint{170, 30}));
    press(170, 130);
    ASSERT_EQ(f.ResultsTable.cells().size(), 3u);

    f.ShowResultsButton.userClick();
    std::vector<CanvasCall> labels = paintedLabels();
    ASSERT_EQ(labels.size(), 3u);
    const std::string labelBefore = f.Label4.caption();
    const TPoint stateBefore = f.session.state().segment.B;
    canvas.beginPaint();
    // The press selects row 0 instead of measuring. No row is added, Label4 and the last segment's
    // end are unchanged, and the pending start is cleared to kUnsetPoint.
    press(labels[0].x1 + 2, labels[0].y1 + 2);
    EXPECT_EQ(f.ResultsTable.selectedRows(), std::vector<int>{0});
    EXPECT_EQ(f.ResultsTable.cells().size(), 3u) << "no measurement";
    EXPECT_EQ(f.Label4.caption(), labelBefore);
    EXPECT_EQ(f.session.state().segment.B, stateBefore);
    EXPECT_EQ(f.session.state().debut, kUnsetPoint);
    // Drawn highlighted, on top.
    labels = labelsOf(canvas);
    // The selected row is drawn last, so its label is topmost and in the selection colour.
    EXPECT_EQ(labels.back().text, "1: 105.83 mm");
    EXPECT_EQ(labels.back().pen.color, kSelectedResultColor);

    // The table's selection, as the user makes it, is drawn likewise.
    canvas.beginPaint();
    // A selection made in the table repaints at once. Row 2 moves to the end, and row 1 returns to
    // kResultColor.
    f.ResultsTable.userSelectRows({1});
    labels = labelsOf(canvas);
    EXPECT_EQ(labels.back().text, "2: 35.28 mm");
    EXPECT_EQ(labels.back().pen.color, kSelectedResultColor);
    EXPECT_EQ(labels.front().pen.color, kResultColor);
    // Beside the labels, presses measure as ever.
    press(300, 250);
    // (300, 250) is clear of every label, so it starts a measurement.
    EXPECT_EQ(f.session.state().debut, (TPoint{300, 250}));
}

// Every label must stay inside the 400 x 300 picture. Boxes may touch, since their right and
// bottom edges are exclusive.
TEST_F(ResultsOnPicture, LabelsCrowdedAtThePicturesEdgeStayOnItApartAndEachPressFindsItsRow) {
    open(picture("photo.png", 400, 300, 72));
    zoomTo(100);
    f.RadioGroup1.userSelect(kSegmentMode);
    // Five segments along the top edge, 2 pixels apart: a label moved above
    // its segment would leave the picture.
    for (int i = 0; i < 5; ++i) {
        // The segments lie at rows 1, 3, 5, 7 and 9 from x 20 to 220, so their default labels at
        // (124, 5) to (124, 13) would overlap.
        press(20, 1 + 2 * i);
        press(220, 1 + 2 * i);
    }
    ASSERT_EQ(f.ResultsTable.cells().size(), 5u);
    f.ShowResultsButton.userClick();
    const std::vector<CanvasCall> labels = paintedLabels();
    ASSERT_EQ(labels.size(), 5u);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_GE(labels[i].y1, 0) << labels[i].text;
        EXPECT_LE(labels[i].x2, 400) << labels[i].text;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_TRUE(labels[i].x2 <= labels[j].x1 || labels[j].x2 <= labels[i].x1 || labels[i].y2 <= labels[j].y1 ||
                        labels[j].y2 <= labels[i].y1)
                << labels[j].text << " and " << labels[i].text;
    }
    // Where each label is drawn, a press selects its row.
    for (const CanvasCall& label : labels) {
        // The press lands just inside each label's bottom-left corner. The table numbers rows from
        // 1, so the row index is that number minus 1. Each earlier selection leaves the other
        // labels where they were.
        press(label.x1 + 2, label.y2 - 2);
        const int row = std::stoi(label.text) - 1;
        EXPECT_EQ(f.ResultsTable.selectedRows(), std::vector<int>{row}) << label.text;
    }
    EXPECT_EQ(f.ResultsTable.cells().size(), 5u) << "no measurement";
    EXPECT_TRUE(errors.empty());
}

// The exported picture is reopened in a fresh window and session for each format, so nothing
// carries over between checks.
TEST_F(ResultsOnPicture, TheExportedPictureReopensWithItsSizePixelsAndDensity) {
    const std::string photo = picture("photo.png", 300, 200, 72);
    open(photo);
    // Without the view's band canvas nothing is drawn: every pixel is the picture's.
    struct Case {
        const char* name;
        int dpi;
        bool exact;
    };
    // ".JPG" and ".jpeg" both write JPEG, whatever their case. Only the PNG must match pixel for
    // pixel.
    for (const Case& c : {Case{"out.png", 72, true}, Case{"out.JPG", 72, false}, Case{"out.jpeg", 72, false}}) {
        ASSERT_TRUE(exportTo(dir.file(c.name))) << errors.front();
        // The proposed name comes from the opened picture's name and always ends in .png, even
        // when the user saves a .JPG. Here it reads "-measures"; after the switch to French it
        // reads "-mesures".
        EXPECT_EQ(proposedName, dir.file("photo-measures.png"));
        MeasureSession otherSession;
        testing::FakeDesktop otherDesktop;
        TForm1 other(otherSession, otherDesktop);
        otherDesktop.answer(other.OpenPictureDialog1, [&](const std::string&) { return dir.file(c.name); });
        other.userActivate();
        other.Button1.userClick();
        ASSERT_EQ(otherSession.bitmap().width(), 300) << c.name;
        ASSERT_EQ(otherSession.bitmap().height(), 200);
        EXPECT_EQ(other.SpinEdit1.text(), std::to_string(c.dpi)) << c.name;
        int worst = 0;
        for (int y = 0; y < 200; y += 7)
            for (int x = 0; x < 300; x += 5) {
                const std::uint32_t got = otherSession.bitmap().pixel(x, y), want = pixelOf(x, y);
                // Rows are sampled every 7 and columns every 5. worst keeps the largest difference
                // over red, green and blue.
                if (c.exact) {
                    ASSERT_EQ(got, want) << x << ", " << y;
                }
                for (int shift : {0, 8, 16})
                    worst = std::max(worst, std::abs(static_cast<int>((got >> shift) & 0xff) -
                                                     static_cast<int>((want >> shift) & 0xff)));
            }
        // A JPEG at quality 95 keeps a smooth picture within a few levels.
        EXPECT_LE(worst, c.exact ? 0 : 10) << c.name;
    }

    // A manual calibration writes its own density: 10 mm over 100 pixels.
    f.RadioGroup2.userSelect(0);
    f.RadioGroup1.userSelect(kManualScaleMode);
    // 10 mm over presses 100 pixels apart at zoom 100 gives 0.1 mm per pixel, and so 254 DPI when
    // reopened.
    testing::selectAllAndType(f.SpinEdit2, "10");
    zoomTo(100);
    press(0, 0);
    press(100, 0);
    ASSERT_DOUBLE_EQ(f.session.state().echelle, 0.1);
    ASSERT_TRUE(exportTo(dir.file("calibrated.png")));
    EXPECT_EQ(proposedName, dir.file("photo-mesures.png"));
    MeasureSession otherSession;
    testing::FakeDesktop otherDesktop;
    TForm1 other(otherSession, otherDesktop);
    otherDesktop.answer(other.OpenPictureDialog1, [&](const std::string&) { return dir.file("calibrated.png"); });
    other.userActivate();
    other.Button1.userClick();
    EXPECT_EQ(other.SpinEdit1.text(), "254");
    EXPECT_TRUE(errors.empty());
}

// 2400 × 1300 × 3 bytes is 9,360,000, more than the 8,388,608 bytes in 8 MiB.
TEST_F(ResultsOnPicture, AFailedOrCancelledExportLeavesNoFile) {
    // Wider than one band: 2,400 x 1,300 RGB is more than 8 MiB.
    open(picture("photo.png", 2400, 1300, 72));
    const std::vector<std::string> before = filesInDir();

    // A missing parent directory gives one reported message, naming the path with
    // strerror(ENOENT), and no new file.
    EXPECT_FALSE(exportTo(dir.file("missing/out.png")));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Impossible de créer le fichier \"" + dir.file("missing/out.png") +
                             "\". " + std::strerror(ENOENT));
    EXPECT_EQ(filesInDir(), before);

    // Cancelled after the first band; an existing file of that name is kept.
    {
        // The temporary stream closes at the end of the scope, so "old" is on disk before the
        // export.
        std::ofstream(dir.file("kept.png")) << "old";
    }
    std::vector<std::pair<int, int>> told;
    // The factory returns the per-band callback. Returning false stops the export after the first
    // band.
    desktop.exportProgress = [&](const std::string&) {
        return [&](int done, int total) {
            told.emplace_back(done, total);
            return false;
        };
    };
    // A cancel is not reported as an error. The total is the picture's 1300 rows, and the one
    // report falls short of it.
    EXPECT_TRUE(exportTo(dir.file("kept.png")));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_LT(told[0].first, told[0].second);
    EXPECT_EQ(told[0].second, 1300);
    std::ifstream kept(dir.file("kept.png"));
    std::string content;
    kept >> content;
    EXPECT_EQ(content, "old");
    // Only kept.png is new in the listing, its content is unchanged, and no partial file remains.
    std::vector<std::string> expected = before;
    expected.push_back("kept.png");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(filesInDir(), expected);

    // Going on, every band is told and the file is complete.
    told.clear();
    // Returning true lets the export go on. 1300 rows take two reports, the last one 1300 of 1300.
    desktop.exportProgress = [&](const std::string&) {
        return [&](int done, int total) {
            told.emplace_back(done, total);
            return true;
        };
    };
    EXPECT_TRUE(exportTo(dir.file("whole.png")));
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told.back(), (std::pair<int, int>{1300, 1300}));

    // A dialog cancelled, or no picture yet: nothing written.
    saveAs.reset();
    // With saveAs empty the dialog answers nothing, so nothing is written.
    f.ExportPictureButton.userClick();
    MeasureSession emptySession;
    testing::FakeDesktop emptyDesktop;
    // A window with no picture never asks for a file name.
    TForm1 empty(emptySession, emptyDesktop);
    bool asked = false;
    emptyDesktop.answer(empty.SavePictureDialog, [&](const std::string&) {
        asked = true;
        return std::optional<std::string>(dir.file("never.png"));
    });
    empty.ExportPictureButton.userClick();
    EXPECT_FALSE(asked);
    // whole.png is the only file added since the last listing.
    expected.push_back("whole.png");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(filesInDir(), expected);
}

// For both types, a missing directory makes create throw EFCreateError.
TEST(PictureWriter, AFailingWriteRaisesItsReasonAndLeavesNothing) {
    TempDir dir;
    for (PictureFileType type : {PictureFileType::Png, PictureFileType::Jpeg}) {
        EXPECT_THROW(PictureWriter::create(dir.file("missing/x"), type, 10, 10, 72), EFCreateError);
        // 64 rows of 64 RGB pixels, all 128, with a stride of 64 × 3 bytes.
        auto writer = PictureWriter::create(dir.file("x"), type, 64, 64, 72);
        std::vector<std::uint8_t> rows(64 * 3 * 64, 128);
        writer->writeRows(rows.data(), 64 * 3, 64);
        writer.reset();  // abandoned before finish
        // Non-dot entries are counted. Zero means the abandoned writer left no file behind.
        DIR* d = ::opendir(dir.path().c_str());
        int entries = 0;
        while (const dirent* e = ::readdir(d)) entries += e->d_name[0] != '.';
        ::closedir(d);
        EXPECT_EQ(entries, 0);
    }
    // The file type comes from the last extension, in any case. Only .jpg or .jpeg gives Jpeg;
    // every other name, a.jpg.tif included, gives Png.
    EXPECT_EQ(pictureFileTypeOf("a.JPEG"), PictureFileType::Jpeg);
    EXPECT_EQ(pictureFileTypeOf("a.jpg"), PictureFileType::Jpeg);
    EXPECT_EQ(pictureFileTypeOf("a.png"), PictureFileType::Png);
    EXPECT_EQ(pictureFileTypeOf("a.jpg.tif"), PictureFileType::Png);
}

}  // namespace
}  // namespace tolvara
