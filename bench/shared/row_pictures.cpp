/*
 * Makes the benchmarks' 100 megapixel PNG and TIFF pictures on first use and reads them back with
 * libpng or libtiff alone. ensureRowPicture fills each row from photoRow and writes under a
 * temporary ".part" name, renaming only once the file is whole. bareLibraryRead then decodes every
 * row into one reused buffer and leaves a byte in a volatile sink.
 */
#include "row_pictures.h"

#include <png.h>
#include <sys/stat.h>
#include <tiffio.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "support/jpeg_writer.h"
#include "support/photo_pictures.h"
#include "support/png_writer.h"
#include "support/tiff_writer.h"

namespace tolvara::bench {

namespace {

constexpr int kWidth = 12000, kHeight = 8400;

// Fills samples with three 8-bit values per pixel (red, green, blue), widened to 16 bits; samples
// must hold 3 * kWidth entries.
void photoRow(int y, std::vector<std::uint16_t>& samples) {
    for (int x = 0; x < kWidth; ++x) {
        const std::uint32_t rgb = testing::photoLike(x, y, 8);
        samples[static_cast<std::size_t>(3 * x)] = static_cast<std::uint16_t>(rgb >> 16);
        samples[static_cast<std::size_t>(3 * x + 1)] = static_cast<std::uint16_t>(rgb >> 8 & 0xff);
        samples[static_cast<std::size_t>(3 * x + 2)] = static_cast<std::uint16_t>(rgb & 0xff);
    }
}

// An empty file counts as missing, so it is made again.
bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

// A volatile store gives the read loops an observable result the compiler must keep.
volatile std::uint32_t sink;

}  // namespace

const char* rowPictureName(RowPicture picture) {
    switch (picture) {
        case RowPicture::Png: return "rgb-100mp.png";
        case RowPicture::TiffLzw: return "rgb-100mp-lzw.tif";
        case RowPicture::TiffDeflate: return "rgb-100mp-deflate.tif";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

std::string ensureRowPicture(RowPicture picture, const std::string& dir) {
    ::mkdir(dir.c_str(), 0755);
    const std::string path = dir + "/" + rowPictureName(picture);
    if (exists(path)) return path;
    std::printf("making %s...\n", path.c_str());
    // Flushed so the message shows before the long write.
    std::fflush(stdout);
    if (picture == RowPicture::Png) {
        testing::PngRecipe recipe;
        recipe.width = kWidth;
        recipe.height = kHeight;
        recipe.color = testing::PngColor::Rgb;
        testing::writeFile(path + ".part", testing::makePng(recipe, photoRow));
    } else {
        testing::TiffRecipe recipe;
        recipe.width = kWidth;
        recipe.height = kHeight;
        recipe.compression = picture == RowPicture::TiffLzw ? COMPRESSION_LZW : COMPRESSION_ADOBE_DEFLATE;
        recipe.rowsPerStrip = 16;
        testing::writeTiff(path + ".part", recipe, [](int, int y, std::vector<std::uint16_t>& s) { photoRow(y, s); });
    }
    // Replaces any file already at the final name.
    std::rename((path + ".part").c_str(), path.c_str());
    return path;
}

void bareLibraryRead(const std::string& path) {
    // Chosen by a case-sensitive ".png" ending; every other path, "x.PNG" included, is read as
    // TIFF.
    const bool png = path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0;
    if (png) {
        FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) std::exit(1);
        png_structp read = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(read);
        png_init_io(read, file);
        png_read_info(read, info);
        std::vector<png_byte> row(png_get_rowbytes(read, info));
        const png_uint_32 height = png_get_image_height(read, info);
        for (png_uint_32 y = 0; y < height; ++y) png_read_row(read, row.data(), nullptr);
        sink = row[0];
        png_destroy_read_struct(&read, &info, nullptr);
        std::fclose(file);
        return;
    }
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (!tif) std::exit(1);
    // Stays 0 when the tag is absent, and then no row is read.
    std::uint32_t height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(TIFFScanlineSize64(tif)));
    for (std::uint32_t y = 0; y < height; ++y) TIFFReadScanline(tif, row.data(), y, 0);
    sink = row[0];
    TIFFClose(tif);
}

}  // namespace tolvara::bench
