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
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "picture/picture.h"
#include "picture/streaming_decode.h"
#include "shared/bench_pictures.h"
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

    void watch(QObject* paintBox, const TForm1& form) {
        paintBox_ = paintBox;
        form_ = &form;
    }
    std::optional<Clock::time_point> painted;

    bool notify(QObject* receiver, QEvent* event) override {
        const bool isPaint = receiver == paintBox_ && event->type() == QEvent::Paint;
        const bool handled = QApplication::notify(receiver, event);
        if (isPaint && !painted && !form_->shownPicture().empty()) painted = Clock::now();
        return handled;
    }

private:
    QObject* paintBox_ = nullptr;
    const TForm1* form_ = nullptr;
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
    app.watch(paintBox, form);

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
                static_cast<std::size_t>(testing::decodeBytesOf(file)), ended, stalls.longest);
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

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--window") == 0) return runWindow(argv[2], std::atof(argv[3]), std::atoi(argv[4]));
    if (argc == 5 && std::strcmp(argv[1], "--stream") == 0) return runStream(argv[2], std::atof(argv[3]));
    if (argc == 5 && std::strcmp(argv[1], "--floor") == 0) return runFloor(argv[2], std::atof(argv[3]));

    int runs = 3;
    double idle = 12;
    std::string dir = "/tmp/tolvara-bench";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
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
    std::printf("goals: first paint / decode <= 1.3 (24 MP colour, grey), 0.35 (progressive), 0.40 (100 and 300 MP at 30 %%),\n"
                "1.1 (100 MP at 7 %%); end of decoding / decode <= %.2f; longest stall of the event loop <= %.0f ms (of all runs);\n"
                "peak memory <= 1.05 x decode (bitmap + coefficients) + file + 40 MiB. Ratios of medians.\n"
                "floor: the same decoding into a fresh bitmap with no window (no goal: what the memory costs).\n%s\n",
                kEndGoal, 1000 * kStallGoalSeconds, allPass ? "all goals met" : "some goals missed");
    return allPass ? 0 : 1;
}
