// Exporting the picture with the results drawn on it, and drawing the
// results on the view.
//
//   cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/release -j2 --target picture_export_bench
//   build/release/bench/picture_export_bench
//
// Export: a 100 MP RGB picture (11547 x 8660, photo-like, made in memory),
// without and with 200 rows of results, is written as PNG by the program's
// export (drawn and written in bands of rows), against libpng's own writer of
// the same pixels with its default compression (zlib level 6, the filter
// chosen row by row; png_init_io, one png_write_row a row, nothing drawn).
// Each side runs in a fresh process of its own, started by this one; the time
// is the process's CPU time (steadier than the wall clock on a shared
// machine, which is printed too), making the picture left out. Goals: export
// with no rows (the same pixels but the scale bar) / libpng at most 0.4 of
// the CPU time for a file at most 1.15 times as large; the export processes'
// peak memory (VmHWM) at most the picture's bytes + 64 MiB.
//
// `picture_export_bench repaint` runs the repaint alone.
// `picture_export_bench settings` measures instead the compression settings
// the export could use, on a 24 MP photo-like picture with and without 200
// rows drawn on it: each setting's CPU time and size against libpng's
// defaults, in a warm loop (best of 2, this process) and in a fresh process,
// the bytes counted rather than written.
//
// Repaint: the view's paint of a 24 MP picture with 1000 rows of results
// drawn on it, against the same paint with none, into a 1454 x 610 exposed
// part of the view at zooms 7, 30 and 100 (best of several runs in a warm
// loop, the rows unchanged, as after a press). Goal: at most 2. The first
// paint, which draws the rows into the view's kept layer (after a change of
// the rows, the zoom or the exposed part), is printed beside it.
// Exit status 1 when a goal is missed.

#if __has_include(<QPainter>)

#include <png.h>
#include <zlib.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/shared/bench_pictures.h"
#include "measure/state.h"
#include "picture/bitmap.h"
#include "picture/picture_writer.h"
#include "support/photo_pictures.h"
#include "ui/qt/band_canvas.h"
#include "ui/qt/qt_canvas.h"
#include "view/overlay.h"
#include "view/picture_export.h"
#include "view/zoom.h"

namespace {

using namespace tolvara;
using Clock = std::chrono::steady_clock;

constexpr int kExportWidth = 11547, kExportHeight = 8660;
constexpr double kMiB = 1024.0 * 1024.0;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// The process's CPU time: on a shared machine it varies far less than the wall clock.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

Bitmap makePicture(int width, int height) {
    Bitmap b(width, height, PixelFormat::Rgb24);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* rgb = b.scanLine(y);
        for (int x = 0; x < width; ++x, rgb += 3) {
            // Light grain: a lossless file of it stays of a sensible size.
            const std::uint32_t p = testing::photoLike(x, y, 8);
            rgb[0] = static_cast<std::uint8_t>(p >> 16);
            rgb[1] = static_cast<std::uint8_t>(p >> 8);
            rgb[2] = static_cast<std::uint8_t>(p);
        }
    }
    return b;
}

// `count` rows of every kind spread over the picture, as a user measuring
// many features would leave.
std::vector<ResultMark> makeMarks(int width, int height, int count) {
    std::uint64_t seed = 0x9e3779b97f4a7c15u;
    auto next = [&seed](int n) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        return static_cast<int>((seed >> 33) % static_cast<std::uint64_t>(n));
    };
    std::vector<ResultMark> marks;
    for (int i = 0; i < count; ++i) {
        ResultMark m;
        m.rowIndex = i;
        m.mode = i % 4;
        const int points = m.mode == kAngleMode ? 3 : m.mode == kSegmentsMode ? 6 : 2;
        TPoint p{next(width), next(height)};
        for (int k = 0; k < points; ++k) {
            m.points.push_back(p);
            p = TPoint{std::clamp(p.X + next(width / 10 + 1) - width / 20, 0, width - 1),
                       std::clamp(p.Y + next(height / 10 + 1) - height / 20, 0, height - 1)};
        }
        m.label = std::to_string(i + 1) + ": " + std::to_string(next(500)) + ".25 mm";
        marks.push_back(std::move(m));
    }
    return marks;
}

// --- the two writers, each run in its own process ---------------------------

int runExport(const std::string& path, int rows) {
    const Bitmap picture = makePicture(kExportWidth, kExportHeight);
    const long long rssBefore = bench::statusBytes("VmRSS:");
    const auto t0 = Clock::now();
    const double cpu0 = cpuMs();
    PictureExportJob job{picture, makeMarks(kExportWidth, kExportHeight, rows), 25.4 / 300};
    exportPicture(path, job, makeBandCanvas, nullptr);
    const double ms = msSince(t0), cpu = cpuMs() - cpu0;
    std::printf("%.1f %.1f %lld %lld %lld %lld\n", ms, cpu, bench::statusBytes("VmHWM:"),
                static_cast<long long>(picture.byteCount()), rssBefore, bench::fileSize(path));
    return 0;
}

int runLibpng(const std::string& path) {
    const Bitmap picture = makePicture(kExportWidth, kExportHeight);
    const auto t0 = Clock::now();
    const double cpu0 = cpuMs();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 1;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) return 1;
    png_init_io(png, file);
    png_set_IHDR(png, info, kExportWidth, kExportHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < kExportHeight; ++y) png_write_row(png, const_cast<png_bytep>(picture.scanLine(y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    const double ms = msSince(t0), cpu = cpuMs() - cpu0;
    std::printf("%.1f %.1f %lld %lld 0 %lld\n", ms, cpu, bench::statusBytes("VmHWM:"),
                static_cast<long long>(picture.byteCount()), bench::fileSize(path));
    return 0;
}

struct ChildFigures {
    double ms = 0, cpu = 0;
    long long hwm = 0, pictureBytes = 0, rssBefore = 0, fileBytes = 0;
};

bool runChild(const char* self, const char* mode, const std::string& path, ChildFigures& out) {
    const std::string command = std::string("\"") + self + "\" " + mode + " \"" + path + "\"";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    const int read = std::fscanf(pipe, "%lf %lf %lld %lld %lld %lld", &out.ms, &out.cpu, &out.hwm,
                                 &out.pictureBytes, &out.rssBefore, &out.fileBytes);
    return pclose(pipe) == 0 && read == 6;
}

// --- the view's repaint -----------------------------------------------------

struct PaintFigures {
    double firstMs = 0, bestMs = 0;
};

// The first paint draws every row into the view's layer; the repaints that
// follow (a press, which changes only the marks in progress) put it back.
PaintFigures paintMs(const Bitmap& picture, const std::vector<ResultMark>& marks, int zoom, QImage& target) {
    const int vw = zoomedLength(picture.width(), zoom), vh = zoomedLength(picture.height(), zoom);
    const QRect view(0, 0, vw, vh);
    const QRect region = QRect(view.center() - QPoint(727, 305), QSize(1454, 610)).intersected(view);
    MeasureState state;
    state.resetForPicture(300);
    CanvasPen pen;
    auto paint = [&] {
        QPainter painter(&target);
        painter.translate(-region.topLeft());
        painter.setClipRect(region);
        QtCanvas canvas(painter, pen, QColor(240, 240, 240));
        paintOverlay(canvas, OverlayInputs{state, picture, kSegmentMode, 3, zoom, vw, vh, &marks});
    };
    PaintFigures f;
    const auto first = Clock::now();
    paint();
    f.firstMs = msSince(first);
    f.bestMs = 1e300;
    for (int i = 0; i < 20; ++i) {
        const auto t0 = Clock::now();
        paint();
        f.bestMs = std::min(f.bestMs, msSince(t0));
    }
    return f;
}

// --- the compression settings ------------------------------------------------

struct PngSettings {
    const char* name;
    int level;     // -1: libpng's default
    int strategy;  // -1: libpng's default
    int filters;   // -1: libpng's default, a filter chosen row by row
};

constexpr PngSettings kSettings[] = {
    {"libpng's defaults (level 6, filter per row)", -1, -1, -1},
    {"level 6, Up", 6, -1, PNG_FILTER_UP},
    {"level 3", 3, -1, -1},
    {"level 1", 1, -1, -1},
    {"level 1, None", 1, -1, PNG_FILTER_NONE},
    {"level 1, Sub", 1, -1, PNG_FILTER_SUB},
    {"level 1, Up", 1, -1, PNG_FILTER_UP},
    {"level 1, Paeth", 1, -1, PNG_FILTER_PAETH},
    {"level 3, Up", 3, -1, PNG_FILTER_UP},
    {"Huffman only, Up", 1, Z_HUFFMAN_ONLY, PNG_FILTER_UP},
    {"Z_RLE, Sub", 1, Z_RLE, PNG_FILTER_SUB},
    {"Z_RLE, Up", 1, Z_RLE, PNG_FILTER_UP},
    {"Z_RLE, Paeth (the export's)", 1, Z_RLE, PNG_FILTER_PAETH},
    {"Z_RLE, Up or Paeth per row", 1, Z_RLE, PNG_FILTER_UP | PNG_FILTER_PAETH},
    {"Z_RLE, filter per row", 1, Z_RLE, -1},
};
constexpr int kSettingsCount = static_cast<int>(sizeof kSettings / sizeof kSettings[0]);
constexpr int kSurveyWidth = 6000, kSurveyHeight = 4000;

// The survey's picture: plain, or with 200 rows drawn on it as the export draws them.
Bitmap surveyPicture(bool withRows) {
    Bitmap picture = makePicture(kSurveyWidth, kSurveyHeight);
    if (withRows) {
        PictureExportJob job{picture, makeMarks(kSurveyWidth, kSurveyHeight, 200), 0};
        const std::unique_ptr<Canvas> canvas = makeBandCanvas(picture.scanLine(0), picture.bytesPerLine(),
                                                              kSurveyWidth, kSurveyHeight, 0);
        drawExportMarks(*canvas, job);
    }
    return picture;
}

struct Written {
    double cpu = 0;
    long long bytes = 0;
};

// The picture written with `settings` into a counter of its bytes.
Written writeWith(const Bitmap& picture, const PngSettings& settings) {
    Written w;
    const double cpu0 = cpuMs();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) std::abort();
    png_set_write_fn(
        png, &w.bytes,
        [](png_structp p, png_bytep, std::size_t length) {
            *static_cast<long long*>(png_get_io_ptr(p)) += static_cast<long long>(length);
        },
        [](png_structp) {});
    if (settings.level >= 0) png_set_compression_level(png, settings.level);
    if (settings.strategy >= 0) png_set_compression_strategy(png, settings.strategy);
    if (settings.filters >= 0) png_set_filter(png, PNG_FILTER_TYPE_BASE, settings.filters);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width()), static_cast<png_uint_32>(picture.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height(); ++y) png_write_row(png, const_cast<png_bytep>(picture.scanLine(y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    w.cpu = cpuMs() - cpu0;
    return w;
}

int runSetting(int index, bool withRows) {
    if (index < 0 || index >= kSettingsCount) return 2;
    const Written w = writeWith(surveyPicture(withRows), kSettings[index]);
    std::printf("%.1f %lld\n", w.cpu, w.bytes);
    return 0;
}

bool freshSetting(const char* self, int index, bool withRows, Written& out) {
    const std::string command =
        std::string("\"") + self + "\" setting " + std::to_string(index) + (withRows ? " rows" : " plain");
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    const int read = std::fscanf(pipe, "%lf %lld", &out.cpu, &out.bytes);
    return pclose(pipe) == 0 && read == 2;
}

int surveySettings(const char* self) {
    for (const bool withRows : {false, true}) {
        std::printf("\n%d x %d photo-like picture%s, CPU time and size against libpng's defaults\n", kSurveyWidth,
                    kSurveyHeight, withRows ? " with 200 rows drawn" : "");
        std::printf("%-44s %9s %6s %9s %6s %9s %6s\n", "", "warm ms", "ratio", "fresh ms", "ratio", "MiB", "ratio");
        std::fflush(stdout);
        const Bitmap picture = surveyPicture(withRows);
        Written reference{}, referenceFresh{};
        for (int i = 0; i < kSettingsCount; ++i) {
            Written best{1e300, 0};
            for (int run = 0; run < 2; ++run) {
                const Written w = writeWith(picture, kSettings[i]);
                if (w.cpu < best.cpu) best = w;
            }
            Written fresh;
            if (!freshSetting(self, i, withRows, fresh)) {
                std::puts("a writer failed");
                return 1;
            }
            if (i == 0) {
                reference = best;
                referenceFresh = fresh;
            }
            std::printf("%-44s %9.0f %6.2f %9.0f %6.2f %9.2f %6.3f\n", kSettings[i].name, best.cpu,
                        best.cpu / reference.cpu, fresh.cpu, fresh.cpu / referenceFresh.cpu, best.bytes / kMiB,
                        static_cast<double>(best.bytes) / static_cast<double>(reference.bytes));
            std::fflush(stdout);
        }
    }
    return 0;
}

const char* verdict(bool ok) { return ok ? "PASS" : "FAIL"; }

// The view's repaint with 1000 rows against none; true when the goal is met.
bool benchRepaint() {
    std::printf("\nview repaint, 6000 x 4000 picture, 1454 x 610 exposed, best of 20 in a warm loop\n");
    const Bitmap picture = makePicture(6000, 4000);
    const std::vector<ResultMark> none;
    const std::vector<ResultMark> thousand = makeMarks(6000, 4000, 1000);
    QImage target(1454, 610, QImage::Format_RGB32);
    bool paintOk = true;
    std::printf("%5s %12s %14s %8s %6s %22s %20s\n", "zoom", "0 rows ms", "1000 rows ms", "ratio", "",
                "first paint, rows ms", "placing labels ms");
    for (int zoom : {7, 30, 100}) {
        const PaintFigures bare = paintMs(picture, none, zoom, target);
        const PaintFigures rows = paintMs(picture, thousand, zoom, target);
        const double r = rows.bestMs / bare.bestMs;
        paintOk = paintOk && r <= 2;
        // The labels' placement alone, part of the first paint (and of a
        // press on the view while the rows are shown).
        ResultMarksStyle style;
        style.zoomPosition = zoom;
        style.areaWidth = zoomedLength(picture.width(), zoom);
        style.areaHeight = zoomedLength(picture.height(), zoom);
        double placingMs = 1e300;
        for (int i = 0; i < 5; ++i) {
            const auto t0 = Clock::now();
            const std::vector<std::optional<LabelPlace>> places = placeResultLabels(thousand, style);
            placingMs = std::min(placingMs, msSince(t0));
        }
        std::printf("%4d%% %12.3f %14.3f %8.2f %6s %22.3f %20.3f\n", zoom, bare.bestMs, rows.bestMs, r,
                    verdict(r <= 2), rows.firstMs, placingMs);
    }
    return paintOk;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 2 && argc <= 4) {
        int qtArgc = 1;
        QGuiApplication app(qtArgc, argv);  // the labels' fonts
        if (argc == 2 && std::strcmp(argv[1], "settings") == 0) return surveySettings(argv[0]);
        if (argc == 2 && std::strcmp(argv[1], "repaint") == 0) return benchRepaint() ? 0 : 1;
        if (argc == 4 && std::strcmp(argv[1], "setting") == 0)
            return runSetting(std::atoi(argv[2]), std::strcmp(argv[3], "rows") == 0);
        if (argc != 3) return 2;
        if (std::strcmp(argv[1], "export") == 0) return runExport(argv[2], 0);
        if (std::strcmp(argv[1], "export-rows") == 0) return runExport(argv[2], 200);
        if (std::strcmp(argv[1], "libpng") == 0) return runLibpng(argv[2]);
        return 2;
    }
    const char* tmp = std::getenv("TMPDIR");
    const std::string dir = tmp ? tmp : "/tmp";
    const std::string exported = dir + "/picture_export_bench-export.png";
    const std::string reference = dir + "/picture_export_bench-libpng.png";

    std::printf("export of a %d x %d picture as PNG against libpng's defaults, each side in a fresh process...\n",
                kExportWidth, kExportHeight);
    std::fflush(stdout);
    // The goal compares the same pixels: the export with no rows drawn (the
    // scale bar only). The export with 200 rows is shown beside it: its large
    // flat labels compress faster.
    ChildFigures ours, drawn, libpng;
    const bool ran = runChild(argv[0], "libpng", reference, libpng) && runChild(argv[0], "export", exported, ours) &&
                     runChild(argv[0], "export-rows", exported, drawn);
    std::remove(exported.c_str());
    std::remove(reference.c_str());
    if (!ran) {
        std::puts("a writer failed");
        return 1;
    }
    const double ratio = ours.cpu / libpng.cpu;
    const double sizeRatio = static_cast<double>(ours.fileBytes) / static_cast<double>(libpng.fileBytes);
    const double memoryGoal = static_cast<double>(ours.pictureBytes) + 64 * kMiB;
    const bool timeOk = ratio <= 0.4;
    const bool sizeOk = sizeRatio <= 1.15;
    const bool memoryOk = static_cast<double>(std::max(ours.hwm, drawn.hwm)) <= memoryGoal;
    std::printf("%-24s %10s %10s %10s %10s\n", "", "CPU ms", "wall ms", "file MiB", "peak MiB");
    for (const auto& [name, f] : {std::pair<const char*, const ChildFigures&>{"libpng's own write", libpng},
                                  {"export, no rows", ours}, {"export, 200 rows drawn", drawn}})
        std::printf("%-24s %10.0f %10.0f %10.1f %10.1f\n", name, f.cpu, f.ms, f.fileBytes / kMiB, f.hwm / kMiB);
    std::printf("CPU time: export / libpng = %.2f (goal <= 0.4) %s\n", ratio, verdict(timeOk));
    std::printf("file size: export / libpng = %.3f (goal <= 1.15) %s\n", sizeRatio, verdict(sizeOk));
    std::printf("peak memory %.1f MiB <= picture %.1f MiB + 64 MiB: %s (the export with rows added %.1f MiB to the "
                "%.1f MiB resident before it)\n",
                std::max(ours.hwm, drawn.hwm) / kMiB, ours.pictureBytes / kMiB, verdict(memoryOk),
                static_cast<double>(drawn.hwm - drawn.rssBefore) / kMiB, drawn.rssBefore / kMiB);

    QGuiApplication app(argc, argv);
    const bool paintOk = benchRepaint();
    return timeOk && sizeOk && memoryOk && paintOk ? 0 : 1;
}

#else  // built without Qt

#include <cstdio>

int main() {
    std::fputs("picture_export_bench needs the Qt build (configure with -DTOLVARA_WITH_QT=ON)\n", stderr);
    return 2;
}

#endif
