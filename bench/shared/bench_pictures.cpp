/*
 * Gives the benchmarks their JPEG pictures, built by testing::cachedPhoto at quality 90, and reads
 * the process's own figures from /proc.
 */
#include "bench_pictures.h"

#include "support/photo_pictures.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace tolvara::bench {

// A missing file and an empty one both give 0.
long long fileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_size : 0;
}

std::string ensurePicture(const BenchPicture& p, const std::string& dir) {
    testing::JpegRecipe recipe;
    recipe.width = p.width;
    recipe.height = p.height;
    recipe.color = p.color;
    recipe.progressive = p.progressive;
    recipe.quality = 90;
    return testing::cachedPhoto(dir, p.name, recipe);
}

long long statusBytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        long long kib;
        // Only the first word of each line is compared; on a match the next number, in KiB, is
        // scaled, so "VmRSS: 2048 kB" gives 2097152.
        if (word == key && status >> kib) return kib * 1024;
        status.ignore(1 << 20, '\n');
    }
    return -1;
}

std::string firstLine(const char* path) {
    std::ifstream f(path);
    std::string line;
    std::getline(f, line);
    return line;
}

}  // namespace tolvara::bench
