#pragma once
// TIFF pictures made to order for tests, benchmarks and fuzz seeds, written
// with libtiff's own encoders.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tolvara::testing {

struct TiffRecipe {
    int width = 16;
    int height = 16;
    int photometric = 2;       // PHOTOMETRIC_RGB; libtiff's numbers
    int bitsPerSample = 8;     // 1, 8 or 16
    int samplesPerPixel = 3;   // colour samples plus `extraSample` when set
    int extraSample = -1;      // -1: none; else EXTRASAMPLE_* of one alpha sample after the colour
    int compression = 1;       // COMPRESSION_NONE; libtiff's numbers
    int rowsPerStrip = 8;
    int tileSize = 0;          // 0: strips; else square tiles of this size (a multiple of 16)
    int pages = 1;
    // The resolution tags: written when set (unit 0 writes XResolution without a unit).
    bool resolution = false;
    int resolutionUnit = 2;    // RESUNIT_INCH
    float xResolution = 0;
    int orientation = 1;       // ORIENTATION_TOPLEFT
    // Palette pictures: 2^bitsPerSample entries of 16-bit R, G and B.
    std::vector<std::uint16_t> red, green, blue;
    // JPEG: feed RGB and let libtiff store YCbCr (photometric must be YCbCr).
    bool jpegFromRgb = false;
};

// The samples of row `y` of page `page`, width x samplesPerPixel of them in
// file order, each within the depth.
using TiffRowFiller = std::function<void(int page, int y, std::vector<std::uint16_t>& samples)>;

// Writes the picture to `path`; without a filler, the standard pattern
// (grey from its red), page 1 on: the pattern inverted.
void writeTiff(const std::string& path, const TiffRecipe& recipe, const TiffRowFiller& fill = nullptr);
// The same picture as bytes.
std::vector<std::uint8_t> makeTiff(const TiffRecipe& recipe, const TiffRowFiller& fill = nullptr);

}  // namespace tolvara::testing
