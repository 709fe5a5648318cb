// Opening a picture in a warm loop: how much slower than a bare decode, and
// how much memory. This is the decoder's cost with the memory it touches
// already recycled by the loop; what a user meets (a fresh process after a
// pause) is measured by first_paint_bench.
//
//   cmake -S . -B build/a-release -DCMAKE_BUILD_TYPE=Release -DTOLVARA_WITH_QT=OFF
//   cmake --build build/a-release -j2 --target open_bench
//   build/a-release/bench/open_bench [picture cache directory, default /tmp/tolvara-bench]
//
// Makes its pictures once and keeps them in the cache directory: colour
// baseline at 24, 100 and 300 megapixels, greyscale and progressive at 24.
// For each it times Picture::loadFromFile + decode() against a bare
// streaming decode of the same file with libjpeg into one reused row buffer
// (same output layout: B, G, R, X for colour, one byte for grey), the best of
// a few runs of each, and prints the ratio. Times are the thread's CPU time,
// user and system (page faults included), so that the other programs of a
// busy machine do not blur the ratio; wall-clock times are shown beside. Then, in a fresh process per
// picture, the peak resident memory of opening the 100 and 300 megapixel
// pictures against the bitmap's bytes plus the file's size.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

#include "picture/picture.h"
#include "shared/bench_pictures.h"
#include "support/jpeg_writer.h"
#include "support/reference_decode.h"

namespace {

using namespace tolvara;
using Clock = std::chrono::steady_clock;

struct BenchPicture {
    const char* name;
    int width, height;
    testing::JpegColor color;
    bool progressive;
    int repetitions;
    double goal;      // time ratio
    bool peakMemory;  // also measured for peak resident memory
    std::string path;
};

void makePicture(BenchPicture& p, const std::string& dir) {
    for (const auto& known : bench::kBenchPictures)
        if (std::strcmp(known.name, p.name) == 0) p.path = bench::ensurePicture(known, dir);
}

// Wall-clock and CPU seconds of one run.
struct Timing {
    double wall = 1e9;
    double cpu = 1e9;
    void keepBest(const Timing& other) {
        wall = std::min(wall, other.wall);
        cpu = std::min(cpu, other.cpu);
    }
};

double threadCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

class Stopwatch {
public:
    Timing stop() const {
        return {std::chrono::duration<double>(Clock::now() - wall_).count(), threadCpuSeconds() - cpu_};
    }

private:
    Clock::time_point wall_ = Clock::now();
    double cpu_ = threadCpuSeconds();
};

Timing bareDecode(const std::string& path) {
    const Stopwatch watch;
    testing::streamingDecode(path);
    return watch.stop();
}

// What the program does to show a picture; the old bitmap is released outside the timing.
Timing openToBitmap(const std::string& path, Bitmap& keep) {
    const Stopwatch watch;
    Picture picture;
    picture.loadFromFile(path);
    Bitmap bitmap = picture.decode();
    const Timing timing = watch.stop();
    keep = std::move(bitmap);
    return timing;
}

// How much of the process's memory sits in transparent huge pages.
long long hugeKib() {
    std::ifstream rollup("/proc/self/smaps_rollup");
    std::string word;
    while (rollup >> word) {
        long long value;
        if (word == "AnonHugePages:" && rollup >> value) return value;
        rollup.ignore(1 << 20, '\n');
    }
    return -1;
}

// Run as "open_bench --peak FILE" in a fresh process: opens FILE and prints
// the peak resident size and the bitmap's bytes.
int measurePeak(const std::string& path) {
    Picture picture;
    picture.loadFromFile(path);
    const Bitmap bitmap = picture.decode();
    std::printf("%lld %zu %lld\n", bench::statusBytes("VmHWM:"), bitmap.byteCount(), hugeKib());
    return 0;
}

bool peakInChild(const std::string& path, long long& peak, long long& bitmapBytes, long long& huge) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execl("/proc/self/exe", "open_bench", "--peak", path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    char text[128] = {};
    ssize_t got = 0, n;
    while (got < static_cast<ssize_t>(sizeof text) - 1 && (n = ::read(fds[0], text + got, sizeof text - 1 - got)) > 0) got += n;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && std::sscanf(text, "%lld %lld %lld", &peak, &bitmapBytes, &huge) == 3;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--peak") == 0) return measurePeak(argv[2]);
    const std::string dir = argc > 1 ? argv[1] : "/tmp/tolvara-bench";

    using testing::JpegColor;
    BenchPicture pictures[] = {
        {"colour-24mp", 6000, 4000, JpegColor::Rgb, false, 7, 1.3, false, {}},
        {"grey-24mp", 6000, 4000, JpegColor::Grey, false, 7, 1.3, false, {}},
        {"progressive-24mp", 6000, 4000, JpegColor::Rgb, true, 5, 1.5, false, {}},
        {"colour-100mp", 12000, 8400, JpegColor::Rgb, false, 3, 1.3, true, {}},
        {"colour-300mp", 21000, 14300, JpegColor::Rgb, false, 3, 1.3, true, {}},
    };
    for (auto& p : pictures) makePicture(p, dir);

    std::printf("\ntransparent huge pages: %s\n", bench::firstLine("/sys/kernel/mm/transparent_hugepage/enabled").c_str());
    std::printf("\n%-18s %8s %9s %9s %9s %9s %7s %7s\n", "warm open", "file MB", "bare cpu", "open cpu",
                "bare wall", "open wall", "ratio", "goal");
    bool allPass = true;
    for (const auto& p : pictures) {
        Timing bare, open;
        Bitmap keep;
        // Alternated, so that both see the same state of the machine.
        for (int i = 0; i < p.repetitions; ++i) {
            bare.keepBest(bareDecode(p.path));
            keep = Bitmap();
            open.keepBest(openToBitmap(p.path, keep));
        }
        const double ratio = open.cpu / bare.cpu;
        const bool pass = ratio <= p.goal;
        allPass &= pass;
        std::printf("%-18s %8.1f %9.1f %9.1f %9.1f %9.1f %7.3f %7.2f %s\n", p.name, bench::fileSize(p.path) / 1e6, bare.cpu * 1e3,
                    open.cpu * 1e3, bare.wall * 1e3, open.wall * 1e3, ratio, p.goal, pass ? "PASS" : "FAIL");
    }

    std::printf("\n%-18s %10s %10s %10s %10s %5s %10s\n", "peak memory", "bitmap MiB", "file MiB", "peak MiB", "goal MiB", "",
                "huge MiB");
    for (const auto& p : pictures) {
        if (!p.peakMemory) continue;
        long long peak = 0, bitmapBytes = 0, huge = 0;
        if (!peakInChild(p.path, peak, bitmapBytes, huge)) {
            std::printf("%-18s could not be measured\n", p.name);
            allPass = false;
            continue;
        }
        const double mib = 1024.0 * 1024.0;
        const double goal = 1.05 * static_cast<double>(bitmapBytes) + static_cast<double>(bench::fileSize(p.path)) + 40 * mib;
        const bool pass = static_cast<double>(peak) <= goal;
        allPass &= pass;
        std::printf("%-18s %10.1f %10.1f %10.1f %10.1f %5s %10.1f\n", p.name, bitmapBytes / mib, bench::fileSize(p.path) / mib,
                    peak / mib, goal / mib, pass ? "PASS" : "FAIL", huge / 1024.0);
    }
    std::printf("\n%s\n", allPass ? "all goals met" : "some goals missed");
    return allPass ? 0 : 1;
}
