// The loupe's update as the pointer moves: what one lens costs at the
// largest pictures, against one bare paint of the view in the same run.
//
//   cmake -S . -B build/b-release -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/b-release -j2 --target loupe_bench
//   build/b-release/bench/loupe_bench          # 100 MP and 300 MP
//   build/b-release/bench/loupe_bench 100      # 100 MP only
//
// Makes an Rgb24 picture in memory, 100 MP (11547 x 8660) or 300 MP
// (20000 x 15000), and a chain of 1000 segments in Segments mode over it.
//   lens  one update: the picture pixel under a pointer position (a new one
//         each time, spread over the whole picture, so the rows read are cold),
//         the lens's place, and its paint (paintLoupe on a QtCanvas into a
//         176 x 176 image, the chain's marks included, and the caption);
//   bare  one paint of the view as the window shows it, the reference:
//         QPainter::drawImage of the picture's part that a 1454 x 610 view
//         shows at zoom 7, nothing else.
// Times are the process's CPU time (the machine is shared: wall time would
// count other processes' turns): the best of several runs for bare, and the
// median, the 95th percentile and the worst of 200 pointer positions for
// lens, after a few updates that load the caption's font (once in a
// program's life). Goals: lens at most 2 ms (95th percentile), and the 300 MP
// lens no dearer than the 100 MP one (median ratio at most 1.5).
// Exit status 1 when a goal is missed.

#if __has_include(<QPainter>)

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <ctime>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "measure/press.h"
#include "measure/state.h"
#include "picture/bitmap.h"
#include "ui/qt/qt_canvas.h"
#include "view/loupe.h"
#include "view/zoom.h"

namespace {

using namespace tolvara;
// The process's CPU time in milliseconds, every thread (the painter may use helpers).
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

constexpr int kViewWidth = 1454;
constexpr int kViewHeight = 610;
constexpr int kZoom = 7;
constexpr int kPointers = 200;
constexpr int kBareRuns = 15;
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

std::uint64_t seed = 0x9e3779b97f4a7c15u;
int next(int n) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    return static_cast<int>((seed >> 33) % static_cast<std::uint64_t>(n));
}

std::vector<tsegment> makeChain(int width, int height, int count) {
    std::vector<tsegment> chain;
    TPoint p{width / 2, height / 2};
    for (int i = 0; i < count; ++i) {
        const TPoint q{next(width), next(height)};
        chain.push_back(createSegment(p, q));
        p = q;
    }
    return chain;
}

struct Figures {
    double bareMs = 0, lensWorstMs = 0, lensMedianMs = 0, lensP95Ms = 0;
};

Figures measure(const Bitmap& picture, const MeasureState& state) {
    Figures f;
    const int vw = zoomedLength(picture.width(), kZoom);
    const int vh = zoomedLength(picture.height(), kZoom);
    const QImage image = wrapBitmap(picture);
    QImage view(kViewWidth, kViewHeight, QImage::Format_RGB32);
    QImage lens(kLoupeSize, kLoupeSize, QImage::Format_RGB32);
    auto bare = [&] {
        QPainter painter(&view);
        const StretchPlan plan = planStretch(image.size(), QRect(0, 0, vw - 1, vh - 1), visibleRect(painter));
        if (!plan.source.isEmpty()) painter.drawImage(plan.target, image, QRectF(plan.source));
    };
    CanvasPen pen;
    auto update = [&](int viewX, int viewY) {
        const TPoint centre = pictureOfViewPoint(viewX, viewY, kZoom);
        const TPoint place = loupePlace({viewX % kViewWidth, viewY % kViewHeight}, kViewWidth, kViewHeight);
        QPainter painter(&lens);
        QtCanvas canvas(painter, pen, QColor(kBackground));
        paintLoupe(canvas, LoupeInputs{state, picture, kSegmentsMode, 3, centre});
        painter.drawText(QRect(0, 150, kLoupeSize, 20), Qt::AlignCenter,
                         QString::fromStdString(loupeCaption(centre)));
        return place.X;
    };
    bare();
    f.bareMs = 1e300;
    for (int i = 0; i < kBareRuns; ++i) {
        const double t0 = cpuMs();
        bare();
        f.bareMs = std::min(f.bareMs, cpuMs() - t0);
    }
    std::vector<double> times;
    int sink = 0;
    for (int i = 0; i < 5; ++i) sink += update(vw / 2, vh / 2);
    for (int i = 0; i < kPointers; ++i) {
        const int x = next(vw), y = next(vh);
        const double t0 = cpuMs();
        sink += update(x, y);
        times.push_back(cpuMs() - t0);
    }
    std::sort(times.begin(), times.end());
    f.lensWorstMs = times.back();
    f.lensMedianMs = times[times.size() / 2];
    f.lensP95Ms = times[times.size() * 95 / 100];
    if (sink == -1) std::puts("");  // keeps the updates from being optimised away
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    // Fonts for the caption, without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    struct Subject {
        const char* name;
        int width, height;
    };
    std::vector<Subject> subjects;
    const bool only100 = argc > 1 && std::strcmp(argv[1], "100") == 0;
    const bool only300 = argc > 1 && std::strcmp(argv[1], "300") == 0;
    if (!only300) subjects.push_back({"100 MP", 11547, 8660});
    if (!only100) subjects.push_back({"300 MP", 20000, 15000});

    bool ok = true;
    std::vector<Figures> figures;
    for (const Subject& s : subjects) {
        std::printf("making the %s picture (%d x %d)...\n", s.name, s.width, s.height);
        std::fflush(stdout);
        const Bitmap picture = makePicture(s.width, s.height);
        MeasureState state;
        state.resetForPicture(300);
        state.debut = kChainStarted;
        state.segments = makeChain(s.width, s.height, 1000);
        figures.push_back(measure(picture, state));
    }
    std::printf("\nlens update (%d pointer positions, 1000-segment chain) vs one bare paint of a %d x %d view at %d %%, "
                "process CPU time\n",
                kPointers, kViewWidth, kViewHeight, kZoom);
    std::printf("%-7s %9s %9s %9s %9s %13s %13s %6s\n", "picture", "bare ms", "lens med", "lens p95", "worst",
                "median / bare", "goal (p95)", "");
    for (std::size_t i = 0; i < subjects.size(); ++i) {
        const Figures& f = figures[i];
        const bool pass = f.lensP95Ms <= 2.0;
        ok = ok && pass;
        std::printf("%-7s %9.3f %9.3f %9.3f %9.3f %13.3f %13s %6s\n", subjects[i].name, f.bareMs, f.lensMedianMs,
                    f.lensP95Ms, f.lensWorstMs, f.lensMedianMs / f.bareMs, "<= 2 ms", pass ? "PASS" : "FAIL");
    }
    if (figures.size() == 2) {
        const double ratio = figures[1].lensMedianMs / figures[0].lensMedianMs;
        ok = ok && ratio <= 1.5;
        std::printf("300 MP lens vs 100 MP lens (medians): %.2f (goal <= 1.5) %s\n", ratio, ratio <= 1.5 ? "PASS" : "FAIL");
    }
    return ok ? 0 : 1;
}

#else  // built without Qt: the lens cannot be painted

#include <cstdio>

int main() {
    std::fputs("loupe_bench needs the Qt build (configure with -DTOLVARA_WITH_QT=ON)\n", stderr);
    return 2;
}

#endif
