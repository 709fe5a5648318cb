// Opening a camera's picture turned upright, against opening it as stored:
// the time the turn adds, and the memory it needs beside the decoding's.
//
//   cmake -S . -B build/a-release -DCMAKE_BUILD_TYPE=Release -DTOLVARA_WITH_QT=OFF
//   cmake --build build/a-release -j2 --target orientation_bench
//   build/a-release/bench/orientation_bench [picture cache directory, default /tmp/tolvara-bench]
//
// Makes its picture once and keeps it in the cache directory: a 100
// megapixel colour JPEG whose EXIF block states orientation 6 (a quarter turn,
// the turn that reads the stored picture across its rows). Each run is a
// fresh process, so that the peak of its memory (VmHWM) is the opening's
// own; the two sides alternate and the best of a few counts. Times are CPU
// time (user and system, page faults included), wall-clock beside. The turn
// holds the decoded picture and the upright one at once, so its peak may
// exceed the stored opening's by one bitmap, and no more.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "picture/picture.h"
#include "shared/bench_pictures.h"
#include "support/exif_writer.h"
#include "support/photo_pictures.h"

namespace {

using namespace tolvara;

constexpr int kWidth = 12000, kHeight = 8400;
constexpr int kRuns = 3;
constexpr double kTimeGoal = 1.6;      // upright CPU time over stored
constexpr double kMemorySlack = 1.02;  // on the stored peak plus one bitmap

std::string makePicture(const std::string& dir) {
    testing::ExifRecipe exif;
    exif.orientation = 6;
    exif.xNumerator = 300;
    exif.resolutionUnit = 2;
    testing::JpegRecipe recipe;
    recipe.width = kWidth;
    recipe.height = kHeight;
    recipe.jfif = false;
    recipe.app1 = testing::makeExifApp1(exif);
    return testing::cachedPhoto(dir, "colour-100mp-orientation6", recipe);
}

volatile std::uint32_t sink;

double cpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

int child(const std::string& what, const std::string& path) {
    const double cpu = cpuSeconds();
    const auto wall = std::chrono::steady_clock::now();
    Picture picture;
    picture.loadFromFile(path, what == "upright" ? FileOrientation::Applied : FileOrientation::Ignored);
    const Bitmap bitmap = picture.decode();
    sink = bitmap.pixel(0, 0);
    std::printf("%.6f %.6f %lld %d\n", cpuSeconds() - cpu,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count(),
                bench::statusBytes("VmHWM:"), bitmap.width());
    return 0;
}

struct Run {
    double cpu = 1e9, wall = 1e9;
    long long peak = 0;
    int width = 0;
};

Run runChild(const std::string& what, const std::string& path) {
    int fds[2];
    if (::pipe(fds) != 0) std::exit(1);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execl("/proc/self/exe", "orientation_bench", "--child", what.c_str(), path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    char text[160] = {};
    ssize_t got = 0, n;
    while (got < static_cast<ssize_t>(sizeof text) - 1 &&
           (n = ::read(fds[0], text + got, sizeof text - 1 - static_cast<std::size_t>(got))) > 0)
        got += n;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    Run r;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(text, "%lf %lf %lld %d", &r.cpu, &r.wall, &r.peak, &r.width) != 4) {
        std::fprintf(stderr, "%s %s failed\n", what.c_str(), path.c_str());
        std::exit(1);
    }
    return r;
}

void keepBest(Run& best, const Run& r) {
    best.cpu = std::min(best.cpu, r.cpu);
    best.wall = std::min(best.wall, r.wall);
    best.peak = best.peak ? std::min(best.peak, r.peak) : r.peak;
    best.width = r.width;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) return child(argv[2], argv[3]);
    const std::string dir = argc > 1 ? argv[1] : "/tmp/tolvara-bench";
    ::mkdir(dir.c_str(), 0755);
    const std::string path = makePicture(dir);

    Run stored, upright;
    for (int i = 0; i < kRuns; ++i) {
        keepBest(stored, runChild("stored", path));
        keepBest(upright, runChild("upright", path));
    }
    if (stored.width != kWidth || upright.width != kHeight) {
        std::fprintf(stderr, "the picture did not open %s\n", upright.width == kWidth ? "turned" : "as stored");
        return 1;
    }
    const double bitmapMiB = 3.0 * kWidth * kHeight / (1 << 20);
    const double timeRatio = upright.cpu / stored.cpu;
    const double memoryLimit = (static_cast<double>(stored.peak) / (1 << 20) + bitmapMiB) * kMemorySlack;
    const double uprightMiB = static_cast<double>(upright.peak) / (1 << 20);
    const bool timePass = timeRatio <= kTimeGoal, memoryPass = uprightMiB <= memoryLimit;
    std::printf("\n100 MP colour JPEG, orientation 6, fresh process (best of %d)\n", kRuns);
    std::printf("%-9s %9s %9s %10s\n", "", "cpu ms", "wall ms", "peak MiB");
    std::printf("%-9s %9.0f %9.0f %10.1f\n", "stored", stored.cpu * 1e3, stored.wall * 1e3, stored.peak / double(1 << 20));
    std::printf("%-9s %9.0f %9.0f %10.1f\n", "upright", upright.cpu * 1e3, upright.wall * 1e3, uprightMiB);
    std::printf("time: upright / stored %.2f (goal <= %.2f) %s\n", timeRatio, kTimeGoal, timePass ? "PASS" : "FAIL");
    std::printf("memory: upright peak %.1f MiB (goal <= stored peak + one %.1f MiB bitmap, x %.2f = %.1f) %s\n",
                uprightMiB, bitmapMiB, kMemorySlack, memoryLimit, memoryPass ? "PASS" : "FAIL");
    return timePass && memoryPass ? 0 : 1;
}
