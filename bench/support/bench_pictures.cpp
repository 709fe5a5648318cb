/*
 * Makes and caches the benchmark JPEG files from a local pixel function, decodes them with libjpeg
 * as the reference, and reads process figures from /proc. ensurePicture writes a file only when
 * the cached one is missing or empty, and streamDecode reads it back one scanline at a time.
 */
#include "bench_pictures.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include <jpeglib.h>

namespace tolvara::bench {
namespace {

// Each channel is a coarse gradient plus per-pixel noise from h: five bits give 0..31, minus 16,
// clamped to 0..255; at x = 70, y = 26, red's base is 10 + 2 = 12.
std::uint32_t photoLike(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x9E3779B1u ^ static_cast<std::uint32_t>(y) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    auto channel = [&](int base, int shift) {
        const int v = base + static_cast<int>(h >> shift & 31) - 16;
        return static_cast<std::uint32_t>(std::clamp(v, 0, 255));
    };
    return channel((x / 7 + y / 13) & 255, 0) << 16 | channel((x / 11) & 255, 8) << 8 | channel((y / 5) & 255, 16);
}

}  // namespace

long long fileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_size : 0;
}

std::string ensurePicture(const BenchPicture& p, const std::string& dir) {
    ::mkdir(dir.c_str(), 0755);
    const std::string path = dir + "/" + p.name + ".jpg";
    // fileSize gives 0 both for a missing and for an empty file, so either is rewritten.
    if (fileSize(path) > 0) return path;
    std::printf("making %s (%d x %d)...\n", path.c_str(), p.width, p.height);
    std::fflush(stdout);
    testing::JpegSpec spec;
    spec.width = p.width;
    spec.height = p.height;
    spec.color = p.color;
    spec.progressive = p.progressive;
    spec.quality = 90;
    // Written aside and renamed, so that an interrupted run leaves no half picture.
    const std::string temporary = path + ".part";
    testing::writeFile(temporary, testing::makeJpeg(spec, photoLike));
    std::rename(temporary.c_str(), path.c_str());
    return path;
}

void streamDecode(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) std::exit(1);
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    // Colour comes out as four bytes per pixel and grey as one, so the row buffer below is width
    // times output_components.
    cinfo.out_color_space = cinfo.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(cinfo.output_width) * cinfo.output_components);
    JSAMPROW rows[1] = {row.data()};
    while (cinfo.output_scanline < cinfo.output_height) jpeg_read_scanlines(&cinfo, rows, 1);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
}

long long statusBytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        long long kib;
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
