/*
 * Builds the orientation-test photo in two formats from one colour function, phonePixel. The JPEG
 * path sets the orientation and resolution in an EXIF block and hands phonePixel to makeJpeg. The
 * TIFF path puts the orientation in the TIFF recipe and unpacks each colour into R, G, B samples.
 * nearColour absorbs the colour drift of lossy compression when tests compare decoded corners.
 */
#include "support/phone_photo.h"

#include <cstdlib>

#include "support/exif_writer.h"
#include "support/jpeg_writer.h"
#include "support/tiff_writer.h"

namespace tolvara::testing {

std::uint32_t phonePixel(int x, int y) {
    // The split points are 20 across and 10 down. For example, (20, 9) is right and top, which
    // gives green.
    const bool right = x >= kPhoneWidth / 2;
    if (y < kPhoneHeight / 2) return right ? kPhoneTopRight : kPhoneTopLeft;
    return right ? kPhoneBottomRight : kPhoneBottomLeft;
}

std::vector<std::uint8_t> makePhoneJpeg(int orientation) {
    ExifRecipe exif;
    exif.orientation = static_cast<std::uint16_t>(orientation);
    exif.xNumerator = 500;
    // In EXIF, resolution unit 2 means inches, so the 500 on the X axis reads as 500 DPI.
    exif.resolutionUnit = 2;
    JpegRecipe recipe;
    recipe.width = kPhoneWidth;
    recipe.height = kPhoneHeight;
    recipe.quality = 95;
    // Without a JFIF header, a reader can take the density only from the EXIF block.
    recipe.jfif = false;
    recipe.app1 = makeExifApp1(exif);
    return makeJpeg(recipe, phonePixel);
}

std::vector<std::uint8_t> makePhoneTiff(int orientation) {
    TiffRecipe recipe;
    recipe.width = kPhoneWidth;
    recipe.height = kPhoneHeight;
    recipe.orientation = orientation;
    return makeTiff(recipe, [](int, int y, std::vector<std::uint16_t>& samples) {
        for (int x = 0; x < kPhoneWidth; ++x) {
            const std::uint32_t c = phonePixel(x, y);
            // The filler fills one whole row per call, as three samples per pixel: bits 16 to 23
            // are red, then green, then blue.
            samples[static_cast<std::size_t>(3 * x)] = static_cast<std::uint16_t>(c >> 16 & 0xff);
            samples[static_cast<std::size_t>(3 * x + 1)] = static_cast<std::uint16_t>(c >> 8 & 0xff);
            samples[static_cast<std::size_t>(3 * x + 2)] = static_cast<std::uint16_t>(c & 0xff);
        }
    });
}

bool nearColour(std::uint32_t got, std::uint32_t expected) {
    // Only the three low bytes are compared, so any top byte is ignored. Comparing 0xe81010 with
    // 0xff0000 gives differences of 23, 16 and 16, all within 24, so the result is true.
    for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>(got >> shift & 0xff), b = static_cast<int>(expected >> shift & 0xff);
        if (std::abs(a - b) > 24) return false;
    }
    return true;
}

}  // namespace tolvara::testing
