// Painting the picture view: how much the overlay paint costs over a bare
// drawImage, and whether it follows the exposed part of the view rather than
// the size of the picture.
//
//   cmake -S . -B build/b-release -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/b-release -j2 --target paint_bench
//   build/b-release/bench/paint_bench
//
// Makes two Rgb24 pictures in memory, 100 MP (11547 x 8660) and 300 MP
// (20000 x 15000), filled with a pattern, and a chain of 1000 segments in
// Segments mode: a random walk over the picture like a traced outline, with
// the chain marker pending. For each picture at zooms 7, 30 and 100 it paints
// into a 1454 x 610 RGB32 image standing for the exposed part of the view: the
// middle of the paint box, reached through a translated painter clipped to it,
// as a scrolled window's paint would be.
//   paint  one paint handler: paintOverlay on a QtCanvas (picture and marks);
//   bare   QPainter::drawImage of the same source sub-rectangle to the same
//          target through the same clip, with nothing else.
// Each figure is the best of several runs. Goals: paint / bare at most 2;
// 300 MP paint / 100 MP paint at the same zoom at most 1.5. At zoom 7 the
// 100 MP view (808 x 606) is smaller than the exposed region, so the two
// pictures expose different numbers of view pixels; that ratio is compared
// per exposed view pixel (the raw ratio is printed beside it).
//
// Then a drag of a point with the results drawn on the 100 MP picture at zoom
// 30, through the window's own handlers (TForm1 over a MeasureSession, its
// paint box painting into the same target, the exposed part centred on the
// point dragged):
//   repaint  one repaint of the view while the drag holds a point of one of
//            1000 segments, against a repaint of the same view with no rows;
//            goal: at most 2;
//   step     one move of the pointer with the button held, to the view
//            repainted (the point moved, the table's rows and the result
//            label rewritten, the paint), alternating between two places;
//            goal: under 8 ms.
// Exit status 1 when a goal is missed.

#if __has_include(<QPainter>)

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "measure/press.h"
#include "measure/state.h"
#include "session/measure_session.h"
#include "support/fake_desktop.h"
#include "ui/form/unit1.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_canvas.h"
#include "picture/bitmap.h"
#include "view/overlay.h"
#include "view/handles.h"
#include "view/zoom.h"

namespace {

using namespace tolvara;
using Clock = std::chrono::steady_clock;

constexpr int kExposedWidth = 1454;
constexpr int kExposedHeight = 610;
constexpr int kRuns = 15;
constexpr int kZooms[] = {7, 30, 100};
constexpr QRgb kBackground = 0xfff0f0f0;

Bitmap makePicture(int width, int height) {
    Bitmap b(width, height, PixelFormat::Rgb24);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* rgb = b.scanLine(y);
        for (int x = 0; x < width; ++x, rgb += 3) {
            rgb[0] = static_cast<std::uint8_t>(x * 7);
            rgb[1] = static_cast<std::uint8_t>(y * 5);
            rgb[2] = static_cast<std::uint8_t>(x ^ y);
        }
    }
    return b;
}

// A chain of `count` segments: a walk with steps up to a twentieth of the
// picture, bouncing off its edges.
std::vector<tsegment> makeChain(int width, int height, int count) {
    std::uint64_t seed = 0x9e3779b97f4a7c15u;
    auto next = [&seed](int n) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        return static_cast<int>((seed >> 33) % static_cast<std::uint64_t>(n));
    };
    auto bounce = [](int v, int n) { return v < 0 ? -v : v >= n ? 2 * (n - 1) - v : v; };
    std::vector<tsegment> chain;
    TPoint p{width / 2, height / 2};
    for (int i = 0; i < count; ++i) {
        const TPoint q{bounce(p.X + next(width / 10 + 1) - width / 20, width),
                       bounce(p.Y + next(height / 10 + 1) - height / 20, height)};
        chain.push_back(createSegment(p, q));
        p = q;
    }
    return chain;
}

// The exposed region: the middle of the view, at most 1454 x 610.
QRect exposedRegion(int viewWidth, int viewHeight) {
    const QRect view(0, 0, viewWidth, viewHeight);
    const QRect middle(view.center() - QPoint(kExposedWidth / 2, kExposedHeight / 2),
                       QSize(kExposedWidth, kExposedHeight));
    return middle.intersected(view);
}

// A painter on the target showing `region` of the view.
void aim(QPainter& painter, const QRect& region) {
    painter.translate(-region.topLeft());
    painter.setClipRect(region);
}

template <typename F>
double bestMs(F&& f) {
    double best = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        const auto t0 = Clock::now();
        f();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    return best;
}

struct Figure {
    double paintMs = 0, bareMs = 0;
    long long exposedPixels = 0;
};

Figure measure(const Bitmap& picture, const MeasureState& state, int zoom, QImage& target) {
    const int vw = zoomedLength(picture.width(), zoom);
    const int vh = zoomedLength(picture.height(), zoom);
    const QRect region = exposedRegion(vw, vh);
    const QImage image = wrapBitmap(picture);
    Figure f;
    f.exposedPixels = static_cast<long long>(region.width()) * region.height();
    CanvasPen pen;
    // One paint first, so that both sides meet a warm cache and the pen of a
    // view that has drawn segments before.
    auto paint = [&] {
        QPainter painter(&target);
        aim(painter, region);
        QtCanvas canvas(painter, pen, QColor(kBackground));
        paintOverlay(canvas, OverlayInputs{state, picture, kSegmentsMode, 3, zoom, vw, vh});
    };
    auto bare = [&] {
        QPainter painter(&target);
        aim(painter, region);
        const StretchPlan plan = planStretch(image.size(), QRect(0, 0, vw - 1, vh - 1), visibleRect(painter));
        if (!plan.source.isEmpty()) painter.drawImage(plan.target, image, QRectF(plan.source));
    };
    paint();
    bare();
    // Interleaved in two halves so that a drift of the machine hits both sides.
    f.bareMs = bestMs(bare);
    f.paintMs = bestMs(paint);
    f.bareMs = std::min(f.bareMs, bestMs(bare));
    f.paintMs = std::min(f.paintMs, bestMs(paint));
    return f;
}

// A window over `session`, the results drawn at zoom 30, its paints going into
// `target` through the exposed part `region` (none: the middle of the view).
struct DragWindow {
    DragWindow(MeasureSession& session, QImage& target) : form(session, desktop), target(target) {
        form.TrackBar1.setPosition(30);
        form.TrackBar1Change();
        form.ShowResultsButton.userClick();
        form.PaintBox1.repaintHook = [this] {
            QPainter painter(&this->target);
            aim(painter, region);
            QtCanvas canvas(painter, form.PaintBox1.pen(), QColor(kBackground));
            form.PaintBox1.paint(canvas);
        };
    }
    testing::FakeDesktop desktop;
    TForm1 form;
    QImage& target;
    QRect region;
};

struct DragFigures {
    double noRowsMs = 0, draggingMs = 0, stepMs = 0, windowStepMs = 0;
};

// A step of the drag of the end at view pixel `end` in the program's window
// (offscreen), the results table showing beside the view: the table's rows
// and the view's paint as the desktop would show them.
double windowStepMs(MeasureSession& session, TPoint end) {
    MainWindow window(session);
    TForm1& form = window.form();
    window.resize(1600, 1000);
    window.show();
    form.ResultsButton.userClick();
    form.TrackBar1.setPosition(30);
    form.ShowResultsButton.userClick();
    QApplication::processEvents();
    form.PaintBox1.userMouseDown(end.X, end.Y);
    int step = 0;
    auto move = [&] {
        ++step;
        form.PaintBox1.userMouseMove(end.X + (step % 2 == 0 ? 10 : 20), end.Y + 5);
    };
    move();
    move();
    const double best = std::min(bestMs(move), bestMs(move));
    form.PaintBox1.userMouseUp(end.X + 20, end.Y + 5);
    return best;
}

DragFigures measureDrag(Bitmap picture, QImage& target) {
    DragFigures f;
    const std::vector<tsegment> walk = makeChain(picture.width(), picture.height(), 1000);
    MeasureSession session;
    session.activate();
    session.showPicture("bench.png", std::move(picture));
    session.resetForPicture(300);
    session.chooseMode(kSegmentMode);
    // The end of a row near the middle is dragged, the exposed part around it.
    TPoint end;
    auto aimAtEnd = [&](DragWindow& w) {
        const QRect view(0, 0, w.form.PaintBox1.width(), w.form.PaintBox1.height());
        w.region = QRect(QPoint(end.X, end.Y) - QPoint(kExposedWidth / 2, kExposedHeight / 2),
                         QSize(kExposedWidth, kExposedHeight))
                       .intersected(view);
    };
    // Measured with no window listening: nothing to show on the way.
    for (const tsegment& s : walk) {
        (void)session.press(100, 10, s.A.X, s.A.Y);
        (void)session.press(100, 10, s.B.X, s.B.Y);
    }
    DragWindow w(session, target);
    // The first from the middle on whose end no label lies: a press there
    // takes hold of it.
    const std::vector<ResultMark> marks = w.form.shownResultMarks();
    ResultMarksStyle style;
    style.zoomPosition = 30;
    std::size_t row = 500;
    for (;; ++row) {
        end = correctPoint(walk[row].B, 30);
        const std::optional<HandleHit> hit = handleAt(session.results(), "bench.png", 1, 30, end.X, end.Y);
        if (hit && hit->rowIndex == static_cast<int>(row) && !markAtLabel(marks, style, end.X, end.Y)) break;
    }
    aimAtEnd(w);
    w.form.PaintBox1.userMouseDown(end.X, end.Y);
    int step = 0;
    auto move = [&] {
        ++step;
        w.form.PaintBox1.userMouseMove(end.X + (step % 2 == 0 ? 10 : 20), end.Y + 5);
    };
    move();
    move();
    // Held: the point follows the pointer.
    const TPoint moved = pictureOfViewPoint(end.X + 10, end.Y + 5, 30);
    if (session.results().rows[row].points[1] != moved) {
        std::printf("the drag did not take hold of the point\n");
        std::exit(1);
    }
    auto repaint = [&] { w.form.PaintBox1.repaint(); };
    f.draggingMs = bestMs(repaint);
    f.stepMs = bestMs(move);
    f.draggingMs = std::min(f.draggingMs, bestMs(repaint));
    f.stepMs = std::min(f.stepMs, bestMs(move));
    w.form.PaintBox1.userMouseUp(end.X + 20, end.Y + 5);
    f.windowStepMs = windowStepMs(session, end);
    // The same view with no rows.
    session.clearMeasurements();
    repaint();
    f.noRowsMs = std::min(bestMs(repaint), bestMs(repaint));
    return f;
}

const char* verdict(double ratio, double goal) { return ratio <= goal ? "PASS" : "FAIL"; }

}  // namespace

int main(int argc, char** argv) {
    // The labels of the rows need fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    struct Subject {
        const char* name;
        int width, height;
    };
    const Subject subjects[] = {{"100 MP", 11547, 8660}, {"300 MP", 20000, 15000}};
    QImage target(kExposedWidth, kExposedHeight, QImage::Format_RGB32);
    target.fill(kBackground);

    Figure figures[2][std::size(kZooms)];
    DragFigures drag;
    for (int s = 0; s < 2; ++s) {
        std::printf("making the %s picture (%d x %d)...\n", subjects[s].name, subjects[s].width, subjects[s].height);
        std::fflush(stdout);
        Bitmap picture = makePicture(subjects[s].width, subjects[s].height);
        if (wrapBitmap(picture).isNull()) {
            std::printf("the painter cannot wrap a %s picture\n", subjects[s].name);
            return 1;
        }
        MeasureState state;
        state.resetForPicture(300);
        state.debut = kChainStarted;
        state.segments = makeChain(subjects[s].width, subjects[s].height, 1000);
        for (std::size_t z = 0; z < std::size(kZooms); ++z) figures[s][z] = measure(picture, state, kZooms[z], target);
        if (s == 0) drag = measureDrag(std::move(picture), target);
    }

    bool ok = true;
    std::printf("\npaint (overlay with 1000 segments) vs bare drawImage, best of %d, exposed part at most %d x %d\n",
                2 * kRuns, kExposedWidth, kExposedHeight);
    std::printf("%-7s %5s %10s %10s %10s %8s %6s %6s\n", "picture", "zoom", "exposed", "bare ms", "paint ms", "ratio",
                "goal", "");
    for (int s = 0; s < 2; ++s) {
        for (std::size_t z = 0; z < std::size(kZooms); ++z) {
            const Figure& f = figures[s][z];
            const double ratio = f.paintMs / f.bareMs;
            ok = ok && ratio <= 2;
            std::printf("%-7s %4d%% %10lld %10.3f %10.3f %8.2f %6s %6s\n", subjects[s].name, kZooms[z],
                        f.exposedPixels, f.bareMs, f.paintMs, ratio, "<= 2", verdict(ratio, 2));
        }
    }
    std::printf("\n300 MP paint vs 100 MP paint at the same zoom\n");
    std::printf("%5s %12s %12s %10s %14s %6s %6s\n", "zoom", "100 MP ms", "300 MP ms", "raw ratio", "per-px ratio",
                "goal", "");
    for (std::size_t z = 0; z < std::size(kZooms); ++z) {
        const Figure& a = figures[0][z];
        const Figure& b = figures[1][z];
        const double raw = b.paintMs / a.paintMs;
        const double perPixel = (b.paintMs / b.exposedPixels) / (a.paintMs / a.exposedPixels);
        // Equal exposures compare as they are; unequal ones per exposed pixel.
        const double judged = a.exposedPixels == b.exposedPixels ? raw : perPixel;
        ok = ok && judged <= 1.5;
        std::printf("%4d%% %12.3f %12.3f %10.2f %14.2f %6s %6s\n", kZooms[z], a.paintMs, b.paintMs, raw, perPixel,
                    "<= 1.5", verdict(judged, 1.5));
    }
    std::printf("\ndragging a point, 100 MP at 30%%, best of %d\n", 2 * kRuns);
    const double dragRatio = drag.draggingMs / drag.noRowsMs;
    ok = ok && dragRatio <= 2 && drag.stepMs < 8;
    std::printf("repaint: no rows %.3f ms, 1000 rows while dragging %.3f ms, ratio %.2f (goal <= 2) %s\n",
                drag.noRowsMs, drag.draggingMs, dragRatio, verdict(dragRatio, 2));
    std::printf("step: pointer move to repainted view %.3f ms (goal < 8 ms) %s\n", drag.stepMs,
                drag.stepMs < 8 ? "PASS" : "FAIL");
    std::printf("step in the window, the table beside the view: %.3f ms\n", drag.windowStepMs);
    return ok ? 0 : 1;
}

#else  // built without Qt: the paint cannot be measured

#include <cstdio>

int main() {
    std::fputs("paint_bench needs the Qt build (configure with -DTOLVARA_WITH_QT=ON)\n", stderr);
    return 2;
}

#endif
