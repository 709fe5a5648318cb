/*
 * Decodes JPEG files with libjpeg alone, as a yardstick for the program's decoder. One function
 * reads a file row by row and keeps no pixels; the other decodes bytes in memory into one packed
 * pixel buffer. Both ask for one component when the file is greyscale and three RGB components
 * otherwise, so the output has the program's layout.
 */
#include "support/reference_decode.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace tolvara::testing {

void streamingDecode(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) std::exit(1);
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr jerr{};
    // With libjpeg's standard error manager, a fatal error ends the process instead of returning,
    // so a damaged file stops the run.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = cinfo.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_EXT_RGB;
    jpeg_start_decompress(&cinfo);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(cinfo.output_width) * cinfo.output_components);
    // Every scanline overwrites this one row, so no decoded pixel is kept past the next row.
    JSAMPROW rows[1] = {row.data()};
    while (cinfo.output_scanline < cinfo.output_height) jpeg_read_scanlines(&cinfo, rows, 1);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
}

std::vector<std::uint8_t> libjpegPixels(std::span<const std::uint8_t> jpeg) {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = cinfo.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_EXT_RGB;
    jpeg_start_decompress(&cinfo);
    const std::size_t rowBytes = static_cast<std::size_t>(cinfo.output_width) * cinfo.output_components;
    std::vector<std::uint8_t> pixels(rowBytes * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        // output_scanline counts the rows read so far, so each row lands at its own offset: for a
        // 10-pixel RGB picture, row 2 starts at byte 60.
        JSAMPROW row = pixels.data() + rowBytes * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return pixels;
}

}  // namespace tolvara::testing
