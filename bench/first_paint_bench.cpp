// Opening a picture as a user meets it: the real window in a fresh process,
// the picture chosen after a pause, timed from the click on the open button
// to the end of the first paint that shows the new picture, then on to the
// end of its decoding, with the longest stall of the event loop meanwhile.
//
//   scripts/bench.sh   (or, built: build/release/bench/first_paint_bench [--runs N] [--idle SECONDS] [cache dir])
//
// Each run is a process of its own: it builds the window on the offscreen
// platform at the zoom of the case, shows it, waits `idle` seconds (default 12: the memory the system
// freed lately is then cold again, as when a user opens a picture after a
// pause, and the program's start-up is not counted), then clicks Button1 with
// the open dialog pre-answered. The reference is a streaming decode of the
// same file (libjpeg's stdio source, one reused row buffer) in a process of
// its own after the same pause, run alternately with the window so that both
// see the same state of the machine. Prints the median of the runs (default
// 3), their ratios (first paint, end of the decoding), the longest stall of
// the event loop, the peak resident memory against the bitmap and the file,
// and the load average before and after each case, each against its goal.
//
// A third process after the same pause, the floor, decodes the file as the
// window does but with no window: into a fresh bitmap, whose memory the
// reference never needs. Where the system is slow to hand out fresh memory
// (a virtual machine's first write to a page), that alone can cost as much
// as the decoding; the end of the window's decoding is shown against it too,
// to tell what the window adds from what the memory costs.
//
// The series cases time a move through a folder: the window shows a small
// picture of a folder whose next picture is the case's, is left alone for
// the pause (the window's event loop turning; read ahead, until the reading
// ahead has ended too), then its next-picture button is clicked; timed to
// the first paint of the next picture. Without reading ahead (the window kept
// busy by a Shift key every 100 ms meanwhile), the move opens it as the
// dialog does. `--series` runs only these.
//
// The row cases open 100 MP PNG and TIFF pictures, shown as they decode,
// against the library's own bare read of the file in a fresh process (and
// the floor as above). `--rows` runs only these.
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "picture/picture.h"
#include "picture/streaming_decode.h"
#include "shared/bench_pictures.h"
#include "shared/row_pictures.h"
#include "support/picture_readers.h"
#include "support/reference_decode.h"
#include "ui/qt/main_window.h"
#include "ui/form/unit1.h"

namespace {

using namespace tolvara;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// Notes when a paint event sent to the picture's widget has been handled
// while the form shows a picture: the new picture is then on screen.
class FirstPaintApplication : public QApplication {
public:
    FirstPaintApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    // Watches for a paint of `picture` (its file name as opened) on display.
    void watch(QObject* paintBox, const TForm1& form, std::string picture) {
        paintBox_ = paintBox;
        form_ = &form;
        picture_ = std::move(picture);
    }
    std::optional<Clock::time_point> painted;

    bool notify(QObject* receiver, QEvent* event) override {
        const bool isPaint = receiver == paintBox_ && event->type() == QEvent::Paint;
        const bool handled = QApplication::notify(receiver, event);
        if (isPaint && !painted && !form_->shownPicture().empty() && form_->session.picturePath() == picture_)
            painted = Clock::now();
        return handled;
    }

private:
    QObject* paintBox_ = nullptr;
    const TForm1* form_ = nullptr;
    std::string picture_;
};

// The window with its open dialog answered with `file`, and its error box
// kept to the error's text.
class BenchWindow : public MainWindow {
public:
    BenchWindow(MeasureSession& session, std::string file) : MainWindow(session), file_(std::move(file)) {}
    std::optional<std::string> chooseFile(const TFileDialog&, const std::string&) override { return file_; }
    void reportError(const std::string& message) override { error = message; }
    std::string error;

private:
    std::string file_;
};

// The longest wait between two turns of the event loop, as a timer firing
// every few milliseconds sees it.
class StallMeter : public QObject {
public:
    StallMeter() {
        timer_.setInterval(2);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            const Clock::time_point now = Clock::now();
            longest = std::max(longest, std::chrono::duration<double>(now - last_).count());
            last_ = now;
        });
    }
    void start() {
        last_ = Clock::now();
        timer_.start();
    }
    void stop() { timer_.stop(); }
    double longest = 0;

private:
    QTimer timer_;
    Clock::time_point last_;
};

// "first_paint_bench --window FILE IDLE ZOOM": prints the seconds from the click
// to the first paint, the peak resident bytes, the resident bytes just before
// the click, the bytes the decoder needs (the bitmap, and the coefficients
// of a progressive picture), the seconds from the click to the end of the
// decoding, and the longest stall of the event loop until then.
int runWindow(const char* file, double idle, int zoom) {
    MeasureSession session;
    int argc = 1;
    char name[] = "first_paint_bench";
    char* argv[] = {name, nullptr};
    FirstPaintApplication app(argc, argv);
    BenchWindow window(session, file);
    TForm1& form = window.form();
    form.TrackBar1.setPosition(zoom);
    window.show();
    const Clock::time_point shown = Clock::now();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && secondsSince(shown) < 10)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    QApplication::processEvents();

    const std::string& error = window.error;
    QWidget* paintBox = window.findChild<QWidget*>(QStringLiteral("PaintBox1"));
    auto* button = qobject_cast<QPushButton*>(window.findChild<QWidget*>(QStringLiteral("Button1")));
    if (!paintBox || !button) return 2;
    app.watch(paintBox, form, file);
    // Before the pause, and so outside the peak: for a PNG or a TIFF it
    // reads the whole file.
    const std::uint64_t decodeBytes = testing::decodeBytesOf(file);

    pause(idle);
    const long long residentBefore = bench::statusBytes("VmRSS:");
    StallMeter stalls;
    const Clock::time_point click = Clock::now();
    // The click itself reads the header and starts the decoding; the loop
    // turns from then on.
    button->click();
    stalls.start();
    // Waiting for events, not spinning: the decoding has the other core. The
    // meter's timer wakes the loop every few milliseconds.
    while (!app.painted && error.empty() && secondsSince(click) < 600)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    while (form.openingInProgress() && error.empty() && secondsSince(click) < 600)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double ended = secondsSince(click);
    stalls.stop();
    if (!app.painted || !error.empty()) {
        std::fprintf(stderr, "no paint of %s: %s\n", file, error.c_str());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(*app.painted - click).count();
    std::printf("%.6f %lld %lld %zu %.6f %.6f\n", seconds, bench::statusBytes("VmHWM:"), residentBefore,
                static_cast<std::size_t>(decodeBytes), ended, stalls.longest);
    return 0;
}

// The folder of a series case: a small first picture, then `file` (a link
// to it, or a copy where links cannot be made).
std::string seriesFolder(const std::string& file) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(file).parent_path() / ("series-" + fs::path(file).stem().string());
    const fs::path next = folder / "b.jpg";
    if (fs::exists(next)) return folder.string();
    fs::create_directories(folder);
    testing::JpegRecipe small;
    small.width = 640;
    small.height = 480;
    testing::writeFile((folder / "a.jpg").string(), testing::makeJpeg(small));
    std::error_code linked;
    fs::create_hard_link(file, next, linked);
    if (linked) fs::copy_file(file, next);
    return folder.string();
}

// "first_paint_bench --series-ahead|--series-cold FILE IDLE ZOOM": as
// --window, for a move from the first picture of FILE's series folder to
// FILE's link there, read ahead or not.
int runSeries(const char* file, double idle, int zoom, bool readAhead) {
    MeasureSession session;
    int argc = 1;
    char name[] = "first_paint_bench";
    char* argv[] = {name, nullptr};
    FirstPaintApplication app(argc, argv);
    const std::string folder = seriesFolder(file);
    const std::string first = folder + "/a.jpg", next = folder + "/b.jpg";
    BenchWindow window(session, first);
    TForm1& form = window.form();
    form.TrackBar1.setPosition(zoom);
    window.show();
    const Clock::time_point shown = Clock::now();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && secondsSince(shown) < 10)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    QApplication::processEvents();

    const std::string& error = window.error;
    QWidget* paintBox = window.findChild<QWidget*>(QStringLiteral("PaintBox1"));
    auto* open = qobject_cast<QPushButton*>(window.findChild<QWidget*>(QStringLiteral("Button1")));
    auto* move = qobject_cast<QToolButton*>(window.findChild<QWidget*>(QStringLiteral("NextPictureButton")));
    if (!paintBox || !open || !move) return 2;
    open->click();
    while (form.openingInProgress() && error.empty() && secondsSince(shown) < 60)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    app.watch(paintBox, form, next);
    const std::uint64_t decodeBytes = testing::decodeBytesOf(file);

    // Left alone: the loop turns, and the next picture may be read meanwhile,
    // for as long as that takes on a busy machine, where reading ahead
    // only has the processors' idle time (two minutes at most). Not to read
    // ahead, the window is never left alone: a Shift key comes every 100 ms.
    QElapsedTimer alone;
    alone.start();
    auto readAheadEnded = [&] { return form.readingAhead() == next && form.readAheadSettled(); };
    while (alone.elapsed() < static_cast<qint64>(idle * 1000) ||
           (readAhead && !readAheadEnded() && alone.elapsed() < 120000)) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        if (readAhead) continue;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
        QApplication::sendEvent(&window, &press);
        QApplication::sendEvent(&window, &release);
    }
    if (!readAhead && form.readingAhead()) {
        std::fprintf(stderr, "%s was read ahead\n", next.c_str());
        return 1;
    }
    if (readAhead && !readAheadEnded()) {
        std::fprintf(stderr, "%s was not read ahead\n", next.c_str());
        return 1;
    }
    const long long residentBefore = bench::statusBytes("VmRSS:");
    StallMeter stalls;
    const Clock::time_point click = Clock::now();
    move->click();
    stalls.start();
    while (!app.painted && error.empty() && secondsSince(click) < 600)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    while (form.openingInProgress() && error.empty() && secondsSince(click) < 600)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double ended = secondsSince(click);
    stalls.stop();
    if (!app.painted || !error.empty()) {
        std::fprintf(stderr, "no paint of %s: %s\n", next.c_str(), error.c_str());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(*app.painted - click).count();
    std::printf("%.6f %lld %lld %zu %.6f %.6f\n", seconds, bench::statusBytes("VmHWM:"), residentBefore,
                static_cast<std::size_t>(decodeBytes), ended, stalls.longest);
    return 0;
}

// "first_paint_bench --stream FILE IDLE": prints the seconds of the reference
// decode and the peak resident bytes.
int runStream(const char* file, double idle) {
    pause(idle);
    const Clock::time_point start = Clock::now();
    testing::streamingDecode(file);
    std::printf("%.6f %lld\n", secondsSince(start), bench::statusBytes("VmHWM:"));
    return 0;
}

// "first_paint_bench --library FILE IDLE": prints the seconds of the PNG or
// TIFF library's bare read of the file and the peak resident bytes.
int runLibrary(const char* file, double idle) {
    pause(idle);
    const Clock::time_point start = Clock::now();
    bench::bareLibraryRead(file);
    std::printf("%.6f %lld\n", secondsSince(start), bench::statusBytes("VmHWM:"));
    return 0;
}

// "first_paint_bench --floor FILE IDLE": prints the seconds from reading the
// file to the end of its decoding into a fresh bitmap, as the window decodes
// it, with no window.
int runFloor(const char* file, double idle) {
    pause(idle);
    const Clock::time_point start = Clock::now();
    Picture picture;
    picture.loadFromFile(file);
    StreamingDecode decode(picture);
    while (!decode.finished()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    decode.finish();
    std::printf("%.6f\n", secondsSince(start));
    return 0;
}

// Runs this program again with `mode`, and returns what it printed; empty on failure.
std::string runChild(const char* mode, const std::string& file, double idle, int zoom) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const std::string idleText = std::to_string(idle);
    const std::string zoomText = std::to_string(zoom);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::execl("/proc/self/exe", "first_paint_bench", mode, file.c_str(), idleText.c_str(), zoomText.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string out;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : std::string();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string loadAverage() {
    const std::string line = bench::firstLine("/proc/loadavg");
    return line.substr(0, line.find(' '));
}

// The cases: a picture at a zoom, and the goal for its first paint against
// the streaming decode. At the start-up zoom the view shows the top of a
// large picture, whose rows come in a fraction of the decoding; at 7 % the
// whole picture is in view and its rows are shown as they come; a
// progressive picture is shown at its first scan. The 24 MP pictures keep
// the goal of the opening as a whole.
struct Case {
    std::size_t picture;  // in bench::kBenchPictures
    int zoom;
    double firstPaintGoal;
};
constexpr Case kCases[] = {
    {0, 30, 1.3}, {1, 30, 1.3}, {2, 30, 0.35}, {3, 30, 0.40}, {3, 7, 1.1}, {4, 30, 0.40},
};
constexpr double kEndGoal = 1.15;
constexpr double kStallGoalSeconds = 0.050;

// The series cases: a move to the next picture of a folder, read ahead
// (its first paint a small part of its decoding) or not (as the dialog's
// opening of the same picture, whose goal is the one of its case above).
struct SeriesCase {
    std::size_t picture;
    bool readAhead;
    double firstPaintGoal;
};
// The row cases: PNG and TIFF at the start-up zoom, their first paint a
// part of the library's read, their end as a decoding with no window.
constexpr bench::RowPicture kRowCases[] = {bench::RowPicture::Png, bench::RowPicture::TiffLzw,
                                           bench::RowPicture::TiffDeflate};
constexpr double kRowFirstPaintGoal = 0.4;
constexpr double kRowEndGoal = 1.1;

constexpr SeriesCase kSeriesCases[] = {
    {0, true, 0.05}, {3, true, 0.05}, {0, false, 1.3}, {3, false, 0.40},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--window") == 0) return runWindow(argv[2], std::atof(argv[3]), std::atoi(argv[4]));
    if (argc == 5 && std::strcmp(argv[1], "--stream") == 0) return runStream(argv[2], std::atof(argv[3]));
    if (argc == 5 && std::strcmp(argv[1], "--floor") == 0) return runFloor(argv[2], std::atof(argv[3]));
    if (argc == 5 && std::strcmp(argv[1], "--library") == 0) return runLibrary(argv[2], std::atof(argv[3]));
    if (argc == 5 && std::strcmp(argv[1], "--series-ahead") == 0)
        return runSeries(argv[2], std::atof(argv[3]), std::atoi(argv[4]), true);
    if (argc == 5 && std::strcmp(argv[1], "--series-cold") == 0)
        return runSeries(argv[2], std::atof(argv[3]), std::atoi(argv[4]), false);

    int runs = 3;
    double idle = 12;
    std::string dir = "/tmp/tolvara-bench";
    bool seriesOnly = false, rowsOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--series") == 0)
            seriesOnly = true;
        else if (std::strcmp(argv[i], "--rows") == 0)
            rowsOnly = true;
        else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--idle") == 0 && i + 1 < argc)
            idle = std::atof(argv[++i]);
        else
            dir = argv[i];
    }
    std::vector<std::string> paths;
    for (const auto& p : bench::kBenchPictures) paths.push_back(bench::ensurePicture(p, dir));

    std::printf("\nfirst paint in a fresh process after %.0f s idle, median of %d; %u cores; huge pages: %s\n", idle, runs,
                std::thread::hardware_concurrency(), bench::firstLine("/sys/kernel/mm/transparent_hugepage/enabled").c_str());
    std::printf("%-22s %8s %8s %6s %4s %7s %6s %4s %7s %6s %9s %8s %4s %10s %9s %9s %9s %4s %11s\n", "picture", "decode s",
                "paint s", "ratio", "", "end s", "ratio", "", "floor s", "ratio", "end/floor", "stall ms", "", "decode MiB",
                "file MiB", "peak MiB", "goal MiB", "", "load");
    const double mib = 1024.0 * 1024.0;
    bool allPass = true;
    auto verdict = [](bool pass) { return pass ? "PASS" : "FAIL"; };
    for (const Case& c : kCases) {
        if (seriesOnly || rowsOnly) break;
        const std::string& path = paths[c.picture];
        const std::string name = std::string(bench::kBenchPictures[c.picture].name) + " @" + std::to_string(c.zoom) + "%";
        const std::string loadBefore = loadAverage();
        std::vector<double> decode, paint, end, floor;
        double longestStall = 0;
        long long peak = 0, bitmapBytes = 0;
        bool failed = false;
        for (int r = 0; r < runs && !failed; ++r) {
            double seconds = 0, windowSeconds = 0, endSeconds = 0, stallSeconds = 0, floorSeconds = 0;
            long long streamPeak = 0, windowPeak = 0, before = 0, bytes = 0;
            const std::string reference = runChild("--stream", path, idle, c.zoom);
            const std::string window = runChild("--window", path, idle, c.zoom);
            const std::string fresh = runChild("--floor", path, idle, c.zoom);
            failed = std::sscanf(reference.c_str(), "%lf %lld", &seconds, &streamPeak) != 2 ||
                     std::sscanf(fresh.c_str(), "%lf", &floorSeconds) != 1 ||
                     std::sscanf(window.c_str(), "%lf %lld %lld %lld %lf %lf", &windowSeconds, &windowPeak, &before, &bytes,
                                 &endSeconds, &stallSeconds) != 6;
            decode.push_back(seconds);
            paint.push_back(windowSeconds);
            end.push_back(endSeconds);
            floor.push_back(floorSeconds);
            longestStall = std::max(longestStall, stallSeconds);
            peak = std::max(peak, windowPeak);
            bitmapBytes = bytes;
        }
        if (failed) {
            std::printf("%-22s could not be measured\n", name.c_str());
            allPass = false;
            continue;
        }
        const double paintRatio = median(paint) / median(decode);
        const double endRatio = median(end) / median(decode);
        const double memoryGoal = 1.05 * static_cast<double>(bitmapBytes) + static_cast<double>(bench::fileSize(path)) + 40 * mib;
        const bool paintPass = paintRatio <= c.firstPaintGoal;
        const bool endPass = endRatio <= kEndGoal;
        const bool stallPass = longestStall <= kStallGoalSeconds;
        const bool memoryPass = static_cast<double>(peak) <= memoryGoal;
        allPass &= paintPass && endPass && stallPass && memoryPass;
        std::printf("%-22s %8.3f %8.3f %6.2f %4s %7.3f %6.2f %4s %7.3f %6.2f %9.2f %8.1f %4s %10.1f %9.1f %9.1f %9.1f %4s %5s-%s\n",
                    name.c_str(), median(decode), median(paint), paintRatio, verdict(paintPass), median(end), endRatio,
                    verdict(endPass), median(floor), median(floor) / median(decode), median(end) / median(floor),
                    1000 * longestStall, verdict(stallPass), bitmapBytes / mib, bench::fileSize(path) / mib, peak / mib,
                    memoryGoal / mib, verdict(memoryPass), loadBefore.c_str(), loadAverage().c_str());
        std::fflush(stdout);
    }
    std::printf("\nmoving to the next picture of a folder after %.0f s left alone, at 30 %%, median of %d\n", idle, runs);
    std::printf("%-22s %8s %8s %6s %4s %7s %6s %4s %8s %4s %9s %9s %4s %11s\n", "picture", "decode s", "paint s", "ratio",
                "", "end s", "ratio", "", "stall ms", "", "peak MiB", "goal MiB", "", "load");
    for (const SeriesCase& c : kSeriesCases) {
        if (rowsOnly) break;
        const std::string& path = paths[c.picture];
        const std::string name =
            std::string(bench::kBenchPictures[c.picture].name) + (c.readAhead ? " read ahead" : " not ahead");
        const std::string loadBefore = loadAverage();
        std::vector<double> decode, paint, end;
        double longestStall = 0;
        long long peak = 0, bitmapBytes = 0;
        bool failed = false;
        for (int r = 0; r < runs && !failed; ++r) {
            double seconds = 0, windowSeconds = 0, endSeconds = 0, stallSeconds = 0;
            long long streamPeak = 0, windowPeak = 0, before = 0, bytes = 0;
            const std::string reference = runChild("--stream", path, idle, 30);
            const std::string window = runChild(c.readAhead ? "--series-ahead" : "--series-cold", path, idle, 30);
            failed = std::sscanf(reference.c_str(), "%lf %lld", &seconds, &streamPeak) != 2 ||
                     std::sscanf(window.c_str(), "%lf %lld %lld %lld %lf %lf", &windowSeconds, &windowPeak, &before, &bytes,
                                 &endSeconds, &stallSeconds) != 6;
            decode.push_back(seconds);
            paint.push_back(windowSeconds);
            end.push_back(endSeconds);
            longestStall = std::max(longestStall, stallSeconds);
            peak = std::max(peak, windowPeak);
            bitmapBytes = bytes;
        }
        if (failed) {
            std::printf("%-22s could not be measured\n", name.c_str());
            allPass = false;
            continue;
        }
        const double paintRatio = median(paint) / median(decode);
        const double endRatio = median(end) / median(decode);
        // The first picture is small: the next one's bitmap and file, as for one opening.
        const double memoryGoal = 1.05 * static_cast<double>(bitmapBytes) + static_cast<double>(bench::fileSize(path)) + 40 * mib;
        const bool paintPass = paintRatio <= c.firstPaintGoal;
        // Read ahead, the decoding ended before the move.
        const bool endPass = c.readAhead || endRatio <= kEndGoal;
        const bool stallPass = longestStall <= kStallGoalSeconds;
        const bool memoryPass = static_cast<double>(peak) <= memoryGoal;
        allPass &= paintPass && endPass && stallPass && memoryPass;
        std::printf("%-22s %8.3f %8.3f %6.3f %4s %7.3f %6.2f %4s %8.1f %4s %9.1f %9.1f %4s %5s-%s\n", name.c_str(),
                    median(decode), median(paint), paintRatio, verdict(paintPass), median(end), endRatio, verdict(endPass),
                    1000 * longestStall, verdict(stallPass), peak / mib, memoryGoal / mib, verdict(memoryPass),
                    loadBefore.c_str(), loadAverage().c_str());
        std::fflush(stdout);
    }
    std::printf("series goals: first paint / decode <= 0.05 read ahead, as the dialog's opening of the picture (1.3 at\n"
                "24 MP, 0.40 at 100 MP) not ahead, its end <= %.2f; stall and memory as above.\n", kEndGoal);

    std::printf("\nPNG and TIFF shown while they decode, at 30 %%, after %.0f s idle, median of %d\n", idle, runs);
    std::printf("%-22s %8s %8s %6s %4s %7s %7s %9s %4s %8s %4s %9s %9s %4s %11s\n", "picture", "read s", "paint s", "ratio",
                "", "end s", "floor s", "end/floor", "", "stall ms", "", "peak MiB", "goal MiB", "", "load");
    for (const bench::RowPicture picture : kRowCases) {
        if (seriesOnly) break;
        const std::string path = bench::ensureRowPicture(picture, dir);
        const std::string loadBefore = loadAverage();
        std::vector<double> read, paint, end, floor;
        double longestStall = 0;
        long long peak = 0, bitmapBytes = 0;
        bool failed = false;
        for (int r = 0; r < runs && !failed; ++r) {
            double seconds = 0, windowSeconds = 0, endSeconds = 0, stallSeconds = 0, floorSeconds = 0;
            long long libraryPeak = 0, windowPeak = 0, before = 0, bytes = 0;
            const std::string reference = runChild("--library", path, idle, 30);
            const std::string window = runChild("--window", path, idle, 30);
            const std::string fresh = runChild("--floor", path, idle, 30);
            failed = std::sscanf(reference.c_str(), "%lf %lld", &seconds, &libraryPeak) != 2 ||
                     std::sscanf(fresh.c_str(), "%lf", &floorSeconds) != 1 ||
                     std::sscanf(window.c_str(), "%lf %lld %lld %lld %lf %lf", &windowSeconds, &windowPeak, &before, &bytes,
                                 &endSeconds, &stallSeconds) != 6;
            read.push_back(seconds);
            paint.push_back(windowSeconds);
            end.push_back(endSeconds);
            floor.push_back(floorSeconds);
            longestStall = std::max(longestStall, stallSeconds);
            peak = std::max(peak, windowPeak);
            bitmapBytes = bytes;
        }
        const char* name = bench::rowPictureName(picture);
        if (failed) {
            std::printf("%-22s could not be measured\n", name);
            allPass = false;
            continue;
        }
        const double paintRatio = median(paint) / median(read);
        const double endRatio = median(end) / median(floor);
        const double memoryGoal = 1.05 * static_cast<double>(bitmapBytes) + static_cast<double>(bench::fileSize(path)) + 40 * mib;
        const bool paintPass = paintRatio <= kRowFirstPaintGoal;
        const bool endPass = endRatio <= kRowEndGoal;
        const bool stallPass = longestStall <= kStallGoalSeconds;
        const bool memoryPass = static_cast<double>(peak) <= memoryGoal;
        allPass &= paintPass && endPass && stallPass && memoryPass;
        std::printf("%-22s %8.3f %8.3f %6.2f %4s %7.3f %7.3f %9.2f %4s %8.1f %4s %9.1f %9.1f %4s %5s-%s\n", name, median(read),
                    median(paint), paintRatio, verdict(paintPass), median(end), median(floor), endRatio, verdict(endPass),
                    1000 * longestStall, verdict(stallPass), peak / mib, memoryGoal / mib, verdict(memoryPass),
                    loadBefore.c_str(), loadAverage().c_str());
        std::fflush(stdout);
    }
    std::printf("row goals: first paint / the library's read <= %.1f; end of decoding / floor <= %.1f; stall and memory as\n"
                "above.\n", kRowFirstPaintGoal, kRowEndGoal);

    std::printf("goals: first paint / decode <= 1.3 (24 MP colour, grey), 0.35 (progressive), 0.40 (100 and 300 MP at 30 %%),\n"
                "1.1 (100 MP at 7 %%); end of decoding / decode <= %.2f; longest stall of the event loop <= %.0f ms (of all runs);\n"
                "peak memory <= 1.05 x decode (bitmap + coefficients) + file + 40 MiB. Ratios of medians.\n"
                "floor: the same decoding into a fresh bitmap with no window (no goal: what the memory costs).\n%s\n",
                kEndGoal, 1000 * kStallGoalSeconds, allPass ? "all goals met" : "some goals missed");
    return allPass ? 0 : 1;
}
