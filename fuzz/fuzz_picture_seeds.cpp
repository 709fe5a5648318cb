// Writes the seed corpora of the PNG and TIFF fuzz targets: one small file of
// each colour type, depth, compression and layout, with and without density.
//   fuzz_picture_seeds <png directory> <tiff directory>
#include <tiffio.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/jpeg_writer.h"
#include "support/png_writer.h"
#include "support/tiff_writer.h"

namespace {

using tolvara::testing::PngColor;
using tolvara::testing::PngRecipe;
using tolvara::testing::TiffRecipe;

// Every PNG seed is 9 by 7 pixels. A palette gets one entry per possible index, 1 << bits: 2 for 1
// bit, 16 for 4, 256 for 8. Entry 1 has alpha 128 and the others 255, so each palette seed carries
// partial transparency. The uint8 casts wrap larger products: at i = 7, 7 * 40 = 280 becomes 24.
PngRecipe pngRecipe(PngColor color, int bits, bool interlaced = false) {
    PngRecipe s;
    s.width = 9;
    s.height = 7;
    s.color = color;
    s.bitDepth = bits;
    s.interlaced = interlaced;
    if (color == PngColor::Palette)
        for (int i = 0; i < (1 << bits); ++i)
            s.palette.push_back({static_cast<std::uint8_t>(i * 40), static_cast<std::uint8_t>(i * 9), 200,
                                 static_cast<std::uint8_t>(i == 1 ? 128 : 255)});
    return s;
}

// Every TIFF seed is 19 by 11 pixels. With 4 rows per strip the 11 rows fill three strips, the
// last with 3 rows. A palette has 1 << bits entries per channel, 16 or 256 here. The uint16 casts
// wrap out-of-range values modulo 65536: for red, 17 * 4000 = 68000 becomes 2464.
TiffRecipe tiffRecipe(int photometric, int bits, int samples, int compression) {
    TiffRecipe s;
    s.width = 19;
    s.height = 11;
    s.photometric = photometric;
    s.bitsPerSample = bits;
    s.samplesPerPixel = samples;
    s.compression = compression;
    // A JPEG strip is 16 rows, a whole number of JPEG's 8- or 16-row blocks, so all 11 rows fit in
    // one strip.
    s.rowsPerStrip = compression == COMPRESSION_JPEG ? 16 : 4;
    if (photometric == PHOTOMETRIC_PALETTE)
        for (int i = 0; i < (1 << bits); ++i) {
            s.red.push_back(static_cast<std::uint16_t>(i * 4000));
            s.green.push_back(static_cast<std::uint16_t>(65535 - i * 3000));
            s.blue.push_back(static_cast<std::uint16_t>(i * 257));
        }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <png directory> <tiff directory>\n", argv[0]);
        return 2;
    }
    int written = 0;
    // The count feeds the summary line printed at the end.
    auto save = [&](const std::string& path, const std::vector<std::uint8_t>& bytes) {
        tolvara::testing::writeFile(path, bytes);
        ++written;
    };

    // 3780 pixels per metre is about 96 per inch (3780 * 0.0254 = 96.01).
    PngRecipe dense = pngRecipe(PngColor::Rgb, 8);
    dense.phys = true;
    dense.xPixelsPerUnit = dense.yPixelsPerUnit = 3780;
    PngRecipe aspect = pngRecipe(PngColor::Grey, 8);
    aspect.phys = true;
    // Unit 0 gives only a 2:3 pixel aspect ratio, not a density.
    aspect.physUnit = 0;
    aspect.xPixelsPerUnit = 2;
    aspect.yPixelsPerUnit = 3;
    PngRecipe greyKey = pngRecipe(PngColor::Grey, 16);
    // A grey transparency key is a single sample, here 1000 of 16 bits, so the other two values
    // stay 0.
    greyKey.transparentKey = std::array<std::uint16_t, 3>{1000, 0, 0};
    PngRecipe rgbKey = pngRecipe(PngColor::Rgb, 8);
    rgbKey.transparentKey = std::array<std::uint16_t, 3>{10, 20, 30};
    // Each colour type appears at several bit depths, some interlaced. The last four entries add
    // density and transparency keys.
    const struct { const char* name; PngRecipe recipe; } pngs[] = {
        {"grey1", pngRecipe(PngColor::Grey, 1)}, {"grey2", pngRecipe(PngColor::Grey, 2)}, {"grey4", pngRecipe(PngColor::Grey, 4)},
        {"grey8", pngRecipe(PngColor::Grey, 8)}, {"grey16-interlaced", pngRecipe(PngColor::Grey, 16, true)},
        {"grey-alpha8-interlaced", pngRecipe(PngColor::GreyAlpha, 8, true)}, {"grey-alpha16", pngRecipe(PngColor::GreyAlpha, 16)},
        {"palette1", pngRecipe(PngColor::Palette, 1)}, {"palette4-interlaced", pngRecipe(PngColor::Palette, 4, true)},
        {"palette8", pngRecipe(PngColor::Palette, 8)}, {"rgb8-interlaced", pngRecipe(PngColor::Rgb, 8, true)},
        {"rgb16", pngRecipe(PngColor::Rgb, 16)}, {"rgba8", pngRecipe(PngColor::Rgba, 8)}, {"rgba16-interlaced", pngRecipe(PngColor::Rgba, 16, true)},
        {"phys-metre", dense}, {"phys-aspect", aspect}, {"grey-key", greyKey}, {"rgb-key", rgbKey},
    };
    const std::string pngDir = argv[1], tiffDir = argv[2];
    // Each file is named after its table entry, with .png added.
    for (const auto& p : pngs) save(pngDir + "/" + p.name + ".png", tolvara::testing::makePng(p.recipe));

    TiffRecipe inch = tiffRecipe(PHOTOMETRIC_RGB, 8, 3, COMPRESSION_LZW);
    inch.resolution = true;
    // With no resolution unit set, the name gives inches: 300 per inch.
    inch.xResolution = 300;
    TiffRecipe centimetre = tiffRecipe(PHOTOMETRIC_MINISBLACK, 8, 1, COMPRESSION_NONE);
    centimetre.resolution = true;
    centimetre.resolutionUnit = RESUNIT_CENTIMETER;
    // 118.11 per centimetre is 300 per inch (118.11 * 2.54 = 300.0), matching the inch seed.
    centimetre.xResolution = 118.11f;
    TiffRecipe tiled = tiffRecipe(PHOTOMETRIC_RGB, 8, 3, COMPRESSION_ADOBE_DEFLATE);
    // 16-pixel tiles cover the 19 by 11 picture in 2 by 1 tiles, both partly past its edges.
    tiled.tileSize = 16;
    TiffRecipe tiledGrey16 = tiffRecipe(PHOTOMETRIC_MINISBLACK, 16, 1, COMPRESSION_LZW);
    tiledGrey16.tileSize = 16;
    TiffRecipe pages = tiffRecipe(PHOTOMETRIC_RGB, 8, 3, COMPRESSION_PACKBITS);
    pages.pages = 2;
    TiffRecipe rgba = tiffRecipe(PHOTOMETRIC_RGB, 8, 4, COMPRESSION_LZW);
    // Four samples with the fourth as unassociated alpha; greyAlpha below uses two samples with
    // associated alpha.
    rgba.extraSample = EXTRASAMPLE_UNASSALPHA;
    TiffRecipe greyAlpha = tiffRecipe(PHOTOMETRIC_MINISBLACK, 16, 2, COMPRESSION_NONE);
    greyAlpha.extraSample = EXTRASAMPLE_ASSOCALPHA;
    TiffRecipe jpeg = tiffRecipe(PHOTOMETRIC_YCBCR, 8, 3, COMPRESSION_JPEG);
    // The JPEG-compressed TIFF stores YCbCr made from RGB input.
    jpeg.jpegFromRgb = true;
    TiffRecipe upsideDown = tiffRecipe(PHOTOMETRIC_RGB, 16, 3, COMPRESSION_NONE);
    // Bottom-left orientation stores rows from the bottom up.
    upsideDown.orientation = ORIENTATION_BOTLEFT;
    // Besides the recipes built above, this adds bilevel files in CCITT G3, G4 and PackBits, 8-
    // and 4-bit palettes, 8- and 16-bit CMYK, and JPEG-compressed grey.
    const struct { const char* name; TiffRecipe recipe; } tiffs[] = {
        {"rgb-lzw-inch", inch}, {"grey-none-centimetre", centimetre}, {"rgb-deflate-tiled", tiled},
        {"grey16-lzw-tiled", tiledGrey16}, {"rgb-packbits-pages", pages}, {"rgba-lzw", rgba},
        {"grey-alpha16", greyAlpha}, {"ycbcr-jpeg", jpeg}, {"rgb16-bottom-up", upsideDown},
        {"bilevel-g3", tiffRecipe(PHOTOMETRIC_MINISWHITE, 1, 1, COMPRESSION_CCITTFAX3)},
        {"bilevel-g4", tiffRecipe(PHOTOMETRIC_MINISWHITE, 1, 1, COMPRESSION_CCITTFAX4)},
        {"bilevel-packbits", tiffRecipe(PHOTOMETRIC_MINISBLACK, 1, 1, COMPRESSION_PACKBITS)},
        {"palette8-lzw", tiffRecipe(PHOTOMETRIC_PALETTE, 8, 1, COMPRESSION_LZW)},
        {"palette4", tiffRecipe(PHOTOMETRIC_PALETTE, 4, 1, COMPRESSION_NONE)},
        {"cmyk8-lzw", tiffRecipe(PHOTOMETRIC_SEPARATED, 8, 4, COMPRESSION_LZW)},
        {"cmyk16", tiffRecipe(PHOTOMETRIC_SEPARATED, 16, 4, COMPRESSION_NONE)},
        {"grey-jpeg", tiffRecipe(PHOTOMETRIC_MINISBLACK, 8, 1, COMPRESSION_JPEG)},
    };
    for (const auto& t : tiffs) save(tiffDir + "/" + t.name + ".tif", tolvara::testing::makeTiff(t.recipe));
    // Both directories share one count.
    std::printf("%d seeds written to %s and %s\n", written, pngDir.c_str(), tiffDir.c_str());
    return 0;
}
