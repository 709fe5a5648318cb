#pragma once
// What the benchmarks share: the pictures they open (made once into a cache
// directory) and the process's memory figures.
#include <string>

#include "support/jpeg_writer.h"

namespace tolvara::bench {

struct BenchPicture {
    const char* name;
    int width, height;
    testing::JpegColor color;
    bool progressive;
};

// Colour baseline at 24, 100 and 300 megapixels, greyscale and progressive at 24.
inline constexpr BenchPicture kBenchPictures[] = {
    {"colour-24mp", 6000, 4000, testing::JpegColor::Rgb, false},
    {"grey-24mp", 6000, 4000, testing::JpegColor::Grey, false},
    {"progressive-24mp", 6000, 4000, testing::JpegColor::Rgb, true},
    {"colour-100mp", 12000, 8400, testing::JpegColor::Rgb, false},
    {"colour-300mp", 21000, 14300, testing::JpegColor::Rgb, false},
};

// The picture's file in `dir`, written there first when missing (a
// photo-like picture, see testing::cachedPhoto).
std::string ensurePicture(const BenchPicture& picture, const std::string& dir);

long long fileSize(const std::string& path);

// A "Key:" line of /proc/self/status ("VmHWM:", "VmRSS:"), in bytes; -1 when absent.
long long statusBytes(const char* key);

// The first line of a file, e.g. the system's huge-page setting; empty when unreadable.
std::string firstLine(const char* path);

}  // namespace tolvara::bench
