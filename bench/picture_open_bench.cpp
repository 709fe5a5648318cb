// Opening a PNG or TIFF picture: how much slower than the library's own bare
// read of the same file.
//
//   cmake -S . -B build/a-release -DCMAKE_BUILD_TYPE=Release -DTOLVARA_WITH_QT=OFF
//   cmake --build build/a-release -j2 --target picture_open_bench
//   build/a-release/bench/picture_open_bench [picture cache directory, default /tmp/tolvara-bench]
//
// Makes its pictures once and keeps them in the cache directory: a 100
// megapixel RGB PNG and a 100 megapixel RGB TIFF in LZW strips (shared/row_pictures). Each run is a
// fresh process (the program opens a picture once, with cold allocations), so
// the parent starts this executable again for every measurement, alternating
// the two sides, and keeps the best of a few. The program's side: the
// loader's read of the file and its header, the density, the bitmap. The
// reference: libpng's png_read_row, or libtiff's TIFFReadScanline, of every
// row of the file into one reused row, without any conversion. Times are the
// process's CPU time (user and system, page faults included), so that the
// other programs of a busy machine do not blur the ratio; wall-clock times
// are shown beside.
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
#include <vector>

#include "picture/picture.h"
#include "shared/row_pictures.h"

namespace {

using namespace tolvara;

constexpr int kRuns = 5;
constexpr double kGoal = 1.3;

long long fileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_size : 0;
}

volatile std::uint32_t sink;

// What the open-image command does: the loader reads the file, its header
// and its density, the pixels are decoded.
void openPicture(const std::string& path) {
    Picture picture;
    sink = static_cast<std::uint32_t>(picture.loadFromFile(path).statedDensityDpi.value_or(0));
    const Bitmap bitmap = picture.decode();
    sink = bitmap.pixel(0, 0);
}

double cpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

int child(const std::string& what, const std::string& path) {
    const double cpu = cpuSeconds();
    const auto wall = std::chrono::steady_clock::now();
    if (what == "bare-png" || what == "bare-tiff") bench::bareLibraryRead(path);
    else if (what == "open-png" || what == "open-tiff") openPicture(path);
    else return 2;
    std::printf("%.6f %.6f\n", cpuSeconds() - cpu, std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count());
    return 0;
}

// --- the parent ---------------------------------------------------------------

struct Timing {
    double cpu = 1e9, wall = 1e9;
};

Timing runChild(const std::string& what, const std::string& path) {
    int fds[2];
    if (::pipe(fds) != 0) std::exit(1);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execl("/proc/self/exe", "picture_open_bench", "--child", what.c_str(), path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    char text[128] = {};
    ssize_t got = 0, n;
    while (got < static_cast<ssize_t>(sizeof text) - 1 && (n = ::read(fds[0], text + got, sizeof text - 1 - static_cast<std::size_t>(got))) > 0) got += n;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    Timing t;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || std::sscanf(text, "%lf %lf", &t.cpu, &t.wall) != 2) {
        std::fprintf(stderr, "%s %s failed\n", what.c_str(), path.c_str());
        std::exit(1);
    }
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) return child(argv[2], argv[3]);
    const std::string dir = argc > 1 ? argv[1] : "/tmp/tolvara-bench";
    ::mkdir(dir.c_str(), 0755);
    const std::string png = bench::ensureRowPicture(bench::RowPicture::Png, dir);
    const std::string tiff = bench::ensureRowPicture(bench::RowPicture::TiffLzw, dir);

    std::printf("\n%-22s %8s %9s %9s %9s %9s %7s %7s\n", "open, fresh process", "file MB", "bare cpu", "open cpu", "bare wall",
                "open wall", "ratio", "goal");
    bool allPass = true;
    const struct { const char* name; std::string path; const char* bare; const char* open; } pictures[] = {
        {"PNG RGB 100 MP", png, "bare-png", "open-png"},
        {"TIFF LZW RGB 100 MP", tiff, "bare-tiff", "open-tiff"},
    };
    for (const auto& p : pictures) {
        Timing bare, open;
        for (int i = 0; i < kRuns; ++i) {
            const Timing b = runChild(p.bare, p.path), o = runChild(p.open, p.path);
            bare.cpu = std::min(bare.cpu, b.cpu);
            bare.wall = std::min(bare.wall, b.wall);
            open.cpu = std::min(open.cpu, o.cpu);
            open.wall = std::min(open.wall, o.wall);
        }
        const double ratio = open.cpu / bare.cpu;
        const bool pass = ratio <= kGoal;
        allPass &= pass;
        std::printf("%-22s %8.1f %9.1f %9.1f %9.1f %9.1f %7.3f %7.2f %s\n", p.name, fileSize(p.path) / 1e6, bare.cpu * 1e3,
                    open.cpu * 1e3, bare.wall * 1e3, open.wall * 1e3, ratio, kGoal, pass ? "PASS" : "FAIL");
    }
    std::printf("\n%s\n", allPass ? "all goals met" : "some goals missed");
    return allPass ? 0 : 1;
}
