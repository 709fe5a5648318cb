/*
 * Makes JPEG files in memory with libjpeg from a recipe and a pixel function that defaults to a
 * gradient, and gives tests two file helpers: writing bytes to disk, and a temporary directory
 * removed with its contents when its owner is destroyed. The compressor follows libjpeg's order:
 * input colour space, defaults, overrides, start, an optional APP1 marker, one scanline at a time,
 * then finish.
 */
#include "support/jpeg_writer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <jpeglib.h>

namespace tolvara::testing {

// Red runs 0 to 255 across, green 0 to 255 down, blue stays 128, packed as 0xRRGGBB; x = 199 of
// 200 gives 199 * 255 / 199 = 255. A width or height of 1 divides by 1 instead of 0.
std::uint32_t patternPixel(int x, int y, int width, int height) {
    const std::uint32_t r = static_cast<std::uint32_t>(x) * 255u / static_cast<std::uint32_t>(width > 1 ? width - 1 : 1);
    const std::uint32_t g = static_cast<std::uint32_t>(y) * 255u / static_cast<std::uint32_t>(height > 1 ? height - 1 : 1);
    const std::uint32_t b = 128;
    return r << 16 | g << 8 | b;
}

std::vector<std::uint8_t> makeJpeg(const JpegRecipe& recipe, const std::function<std::uint32_t(int, int)>& pixel) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);

    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // libjpeg allocates the output buffer and fills out and outSize; the bytes are copied and the
    // buffer freed after finishing.
    jpeg_mem_dest(&cinfo, &out, &outSize);

    cinfo.image_width = static_cast<JDIMENSION>(recipe.width);
    cinfo.image_height = static_cast<JDIMENSION>(recipe.height);
    int components = 3;
    // Ycck input is still CMYK samples; YCCK is chosen only as the stored colour space.
    switch (recipe.color) {
        case JpegColor::Rgb: cinfo.in_color_space = JCS_RGB; components = 3; break;
        case JpegColor::Grey: cinfo.in_color_space = JCS_GRAYSCALE; components = 1; break;
        case JpegColor::Cmyk:
        case JpegColor::Ycck: cinfo.in_color_space = JCS_CMYK; components = 4; break;
    }
    cinfo.input_components = components;
    // jpeg_set_defaults needs in_color_space already set and resets scan, colour space and density
    // settings, so every override comes after it.
    jpeg_set_defaults(&cinfo);
    if (recipe.color == JpegColor::Ycck) jpeg_set_colorspace(&cinfo, JCS_YCCK);
    if (recipe.color == JpegColor::Cmyk) cinfo.write_Adobe_marker = recipe.adobeMarker ? TRUE : FALSE;
    // TRUE keeps the quantisation values within baseline's 8-bit range.
    jpeg_set_quality(&cinfo, recipe.quality, TRUE);
    if (recipe.progressive) jpeg_simple_progression(&cinfo);
    std::vector<jpeg_scan_info> flood;
    if (recipe.progressive && recipe.scanFlood) {
        // The largest point transform the encoder accepts for 8-bit samples,
        // then one refinement scan per bit.
        constexpr int kTopBit = 10;
        auto addScans = [&](int componentCount, int component, int band) {
            // Successive approximation from bit 10 down: Ah 0 Al 10 first, then each scan refines
            // one bit (Ah 10 Al 9, ..., Ah 1 Al 0), 11 scans per band.
            for (int ah = 0, al = kTopBit; al >= 0; ah = al, --al) {
                jpeg_scan_info scan{};
                scan.comps_in_scan = componentCount;
                for (int i = 0; i < componentCount; ++i) scan.component_index[i] = component + i;
                scan.Ss = band;
                scan.Se = band;
                scan.Ah = ah;
                scan.Al = al;
                flood.push_back(scan);
            }
        };
        addScans(components, 0, 0);  // DC of all components together
        // AC bands take one component per scan, as progressive JPEG requires; RGB gives 11 + 3 x
        // 63 x 11 = 2090 scans.
        for (int c = 0; c < components; ++c)
            for (int band = 1; band < DCTSIZE2; ++band) addScans(1, c, band);
        // scan_info points into `flood`, which lives until the function returns, past
        // jpeg_finish_compress.
        cinfo.scan_info = flood.data();
        cinfo.num_scans = static_cast<int>(flood.size());
    }
    if (recipe.arithmetic) cinfo.arith_code = TRUE;
    cinfo.restart_in_rows = recipe.restartInterval;
    cinfo.write_JFIF_header = recipe.jfif ? TRUE : FALSE;
    cinfo.density_unit = static_cast<UINT8>(recipe.densityUnit);
    cinfo.X_density = static_cast<UINT16>(recipe.xDensity);
    cinfo.Y_density = static_cast<UINT16>(recipe.yDensity);

    jpeg_start_compress(&cinfo, TRUE);
    // Markers can only be written after jpeg_start_compress and before the first scanline.
    if (!recipe.app1.empty())
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, recipe.app1.data(), static_cast<unsigned>(recipe.app1.size()));
    std::vector<JSAMPLE> row(static_cast<std::size_t>(recipe.width) * components);
    for (int y = 0; y < recipe.height; ++y) {
        for (int x = 0; x < recipe.width; ++x) {
            const std::uint32_t v = pixel ? pixel(x, y) : patternPixel(x, y, recipe.width, recipe.height);
            JSAMPLE* px = &row[static_cast<std::size_t>(x) * components];
            // Grey takes the red byte (bits 16 to 23); four components take all four bytes,
            // highest first, so the default pattern gives them a zero first channel.
            if (components == 1) {
                px[0] = static_cast<JSAMPLE>(v >> 16);
            } else if (components == 3) {
                px[0] = static_cast<JSAMPLE>(v >> 16);
                px[1] = static_cast<JSAMPLE>(v >> 8);
                px[2] = static_cast<JSAMPLE>(v);
            } else {
                px[0] = static_cast<JSAMPLE>(v >> 24);
                px[1] = static_cast<JSAMPLE>(v >> 16);
                px[2] = static_cast<JSAMPLE>(v >> 8);
                px[3] = static_cast<JSAMPLE>(v);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<std::uint8_t> bytes(out, out + outSize);
    std::free(out);
    return bytes;
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // Truncates any existing file; a failed open leaves the stream failed, so the check after the
    // write catches both.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) throw std::runtime_error("cannot write " + path);
}

TempDir::TempDir() {
    // mkdtemp replaces the XXXXXX in place, hence the writable buffer, and creates the directory.
    std::string templ = (std::filesystem::temp_directory_path() / "tolvara-test-XXXXXX").string();
    if (!::mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    path_ = templ;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(path_, ec);
}

}  // namespace tolvara::testing
