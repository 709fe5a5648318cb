// The arithmetic of moving about the picture: zoom steps, the fitting zoom,
// the scroll that keeps the pixel under the pointer, and what the loupe reads
// and draws.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "measure/press.h"
#include "support/recording_canvas.h"
#include "view/loupe.h"
#include "view/navigation.h"
#include "view/zoom.h"

namespace tolvara {
namespace {

using testing::CanvasCall;
using testing::CanvasOp;
using testing::RecordingCanvas;

TEST(SteppedZoom, MovesByWholeStepsWithinOneToAHundred) {
    const struct { int position, steps, step, expected; } cases[] = {
        {30, 1, 5, 35},   {30, -1, 5, 25}, {30, 3, 10, 60}, {98, 1, 5, 100},  {100, 1, 10, 100},
        {4, -1, 5, 1},    {1, -1, 10, 1},  {0, 1, 5, 5},    {0, -1, 5, 1},    // never to 0, even from 0
        {50, 2147483647, 10, 100},  {50, -2147483647, 10, 1},                   // no overflow
    };
    for (const auto& c : cases)
        EXPECT_EQ(steppedZoom(c.position, c.steps, c.step), c.expected) << c.position << " by " << c.steps << " x " << c.step;
}

TEST(FitZoom, IsTheLargestZoomWhoseViewFitsTheArea) {
    const struct { int width, height, areaWidth, areaHeight, expected; } cases[] = {
        {1000, 500, 1454, 610, 100},     // fits at full size
        {4000, 3000, 1454, 610, 20},     // 800 x 600 fits; at 21, 630 rows do not
        {3000, 4000, 1366, 500, 12},     // 480 rows at 12, 520 at 13
        {1005, 10, 302, 100, 30},        // Round(301.5) = 302 fits at 30 ...
        {1005, 10, 301, 100, 29},        // ... not in 301
        {65500, 1, 1366, 500, 2},        // 1310 at 2, 1965 at 3
        {1, 1, 1, 1, 100},
        {100000, 100000, 10, 10, 1},     // nothing fits: the smallest zoom, never 0
        {100, 100, 0, 0, 1},             // no area at all
        {0, 0, 500, 500, 100},           // no picture
    };
    for (const auto& c : cases) {
        const int zoom = fitZoom(c.width, c.height, c.areaWidth, c.areaHeight);
        EXPECT_EQ(zoom, c.expected) << c.width << " x " << c.height << " in " << c.areaWidth << " x " << c.areaHeight;
        if (zoom > 1 && zoom < 100 && c.width > 0) {
            EXPECT_LE(zoomedLength(c.width, zoom), c.areaWidth);
            EXPECT_LE(zoomedLength(c.height, zoom), c.areaHeight);
            EXPECT_TRUE(zoomedLength(c.width, zoom + 1) > c.areaWidth || zoomedLength(c.height, zoom + 1) > c.areaHeight);
        }
    }
}

TEST(ZoomAtPointScroll, KeepsThePicturePointUnderThePointer) {
    const struct {
        int oldZoom, newZoom;
        TPoint pointer;
        ScrollOffset oldScroll, maxScroll, expected;
    } cases[] = {
        // Picture x (100 + 300) / 0.5 = 800 -> 440 at 55 %, less the pointer's 300.
        {50, 55, {300, 200}, {100, 40}, {5000, 5000}, {140, 64}},
        {55, 50, {300, 200}, {140, 64}, {5000, 5000}, {100, 40}},    // and back
        {30, 35, {0, 0}, {0, 0}, {5000, 5000}, {0, 0}},              // the corner stays
        {50, 100, {10, 10}, {0, 0}, {5000, 5000}, {10, 10}},
        {100, 50, {10, 10}, {0, 0}, {5000, 5000}, {0, 0}},           // -5 is taken back to 0
        {50, 100, {300, 300}, {1000, 1000}, {1500, 900}, {1500, 900}},  // within the range
        {0, 5, {300, 300}, {7, 9}, {5000, 5000}, {7, 9}},            // no picture point at zoom 0
        {50, 55, {300, 200}, {100, 40}, {-3, 0}, {0, 0}},            // no range at all
        {10, 15, {1, 1}, {3, 3}, {5000, 5000}, {5, 5}},              // 40 -> 6 less 1: rounded to nearest
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zoomAtPointScroll(c.oldZoom, c.newZoom, c.pointer, c.oldScroll, c.maxScroll), c.expected)
            << c.oldZoom << " -> " << c.newZoom << " at (" << c.pointer.X << "," << c.pointer.Y << ")";
    }
}

TEST(ZoomAtPointScroll, StaysWithinOneViewPixelOverEveryZoomStep) {
    // The picture point under the pointer, before and after, in view pixels of the new zoom.
    for (int zoom = 1; zoom <= 95; zoom += 1) {
        const TPoint pointer{417, 233};
        const ScrollOffset before{1234, 567};
        const ScrollOffset after = zoomAtPointScroll(zoom, zoom + 5, pointer, before, {1 << 30, 1 << 30});
        const long double pictureX = static_cast<long double>(before.x + pointer.X) * 100 / zoom;
        const long double viewX = pictureX * (zoom + 5) / 100;
        EXPECT_LE(std::abs(static_cast<double>(viewX - (after.x + pointer.X))), 0.5) << zoom;
    }
}

TEST(LoupePlace, StandsBelowRightOfThePointerAndFlipsAtTheEdges) {
    const struct { TPoint pointer; int width, height; TPoint expected; } cases[] = {
        {{100, 100}, 1454, 610, {116, 116}},
        {{1300, 100}, 1454, 610, {1108, 116}},   // 1316 + 176 > 1454: to the left
        {{100, 500}, 1454, 610, {116, 308}},     // above
        {{1300, 500}, 1454, 610, {1108, 308}},   // both
        {{1261, 417}, 1453, 609, {1261 + 16, 417 + 16}},  // just fits on both sides
        {{100, 50}, 300, 150, {116, 0}},         // too short for either side: within the view
        {{0, 0}, 100, 100, {0, 0}},              // smaller than the lens
    };
    for (const auto& c : cases) {
        EXPECT_EQ(loupePlace(c.pointer, c.width, c.height), c.expected) << c.pointer.X << "," << c.pointer.Y;
        const TPoint at = loupePlace(c.pointer, c.width, c.height);
        EXPECT_GE(at.X, 0);
        EXPECT_GE(at.Y, 0);
    }
}

// A picture whose every pixel tells its position: R = x, G = y, B = 7.
Bitmap numberedPicture(int width, int height) {
    Bitmap b(width, height, PixelFormat::Rgb24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = b.scanLine(y) + 3 * x;
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = 7;
        }
    return b;
}

TEST(LoupePixels, ReadsTheElevenByElevenAroundTheCentreAndBackgroundOutside) {
    const Bitmap picture = numberedPicture(40, 30);
    const struct { TPoint centre; } cases[] = {{{20, 15}}, {{0, 0}}, {{39, 29}}, {{-100, 7}}, {{2147483647, -2147483647 - 1}}};
    for (const auto& c : cases) {
        const Bitmap lens = loupePixels(picture, c.centre);
        ASSERT_EQ(lens.width(), kLoupePixels);
        ASSERT_EQ(lens.height(), kLoupePixels);
        for (int row = 0; row < kLoupePixels; ++row)
            for (int column = 0; column < kLoupePixels; ++column) {
                const std::int64_t x = std::int64_t{c.centre.X} + column - 5;
                const std::int64_t y = std::int64_t{c.centre.Y} + row - 5;
                const bool inside = x >= 0 && y >= 0 && x < 40 && y < 30;
                const std::uint32_t expected =
                    inside ? picture.pixel(static_cast<int>(x), static_cast<int>(y))
                           : 0xff000000u | kViewBackground.r << 16 | kViewBackground.g << 8 | kViewBackground.b;
                EXPECT_EQ(lens.pixel(column, row), expected) << column << "," << row;
            }
    }
    // A greyscale picture gives its grey on every channel.
    Bitmap grey(3, 3, PixelFormat::Grey8);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) grey.scanLine(y)[x] = static_cast<std::uint8_t>(10 * x + y);
    EXPECT_EQ(loupePixels(grey, {1, 1}).pixel(5 + 1, 5 + 1), 0xff161616u);
}

TEST(PaintLoupe, DrawsTheBlocksThenTheMarksAtBlockCentresThenTheOutline) {
    const Bitmap picture = numberedPicture(40, 30);
    MeasureState state;
    state.resetForPicture(300);
    state.angle.A = {18, 14};
    state.angle.centre = {20, 15};
    state.angle.B = {200, 15};  // far outside the lens: its arm still crosses it
    RecordingCanvas canvas;
    paintLoupe(canvas, LoupeInputs{state, picture, kAngleMode, 3, {20, 15}});
    const std::vector<CanvasCall> drawn = canvas.drawn();
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].op, CanvasOp::StretchDraw);
    EXPECT_EQ((std::vector<int>{drawn[0].x1, drawn[0].y1, drawn[0].x2, drawn[0].y2}),
              (std::vector<int>{0, 0, 176, 176}));

    // Block centres: picture (x, y) at ((x - 20 + 5) * 16 + 8, ...).
    auto centreOf = [](int x, int y) { return TPoint{(x - 15) * 16 + 8, (y - 10) * 16 + 8}; };
    std::vector<TPoint> circles;
    std::vector<std::pair<TPoint, TPoint>> lines;
    for (const CanvasCall& call : drawn) {
        if (call.op == CanvasOp::Ellipse) circles.push_back({(call.x1 + call.x2) / 2, (call.y1 + call.y2) / 2});
        if (call.op == CanvasOp::LineTo && call.pen.width == 2) lines.push_back({{call.x1, call.y1}, {call.x2, call.y2}});
    }
    EXPECT_EQ(circles, (std::vector<TPoint>{centreOf(18, 14), centreOf(20, 15), centreOf(200, 15)}));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::make_pair(centreOf(18, 14), centreOf(20, 15)));
    EXPECT_EQ(lines[1], std::make_pair(centreOf(200, 15), centreOf(20, 15)));
    // The circles keep the view's radius.
    for (const CanvasCall& call : drawn) {
        if (call.op == CanvasOp::Ellipse) {
            EXPECT_EQ(call.x2 - call.x1, 6);
        }
    }

    // Last, the middle block's outline: light outside, dark inside.
    ASSERT_GE(drawn.size(), 8u);
    const CanvasCall& inner = drawn.back();
    EXPECT_EQ(inner.pen.color, kLoupeOutlineInner);
    EXPECT_EQ(inner.pen.width, 1);
    EXPECT_EQ(inner.x2, 80);
    EXPECT_EQ(inner.y2, 80);
    EXPECT_EQ(drawn[drawn.size() - 5].pen.color, kLoupeOutlineOuter);
    EXPECT_EQ(loupeCaption({20, 15}), "20, 15");
}

}  // namespace
}  // namespace tolvara
