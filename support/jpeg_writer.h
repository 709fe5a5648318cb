#pragma once
// Pictures made to order for tests, benchmarks and fuzz seeds, written with
// libjpeg's own encoder.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tolvara::testing {

enum class JpegColor { Rgb, Grey, Cmyk, Ycck };

struct JpegRecipe {
    int width = 16;
    int height = 16;
    JpegColor color = JpegColor::Rgb;
    int quality = 90;
    bool progressive = false;
    bool arithmetic = false;
    int restartInterval = 0;  // restart marker every this many MCU rows; 0: none
    // JFIF density: written when `jfif` is set (units 0 none, 1 dpi, 2 dpcm).
    bool jfif = true;
    int densityUnit = 1;
    int xDensity = 72;
    int yDensity = 72;
    // The data of an APP1 segment (an EXIF block: makeExifApp1), written
    // after the JFIF header when not empty.
    std::vector<std::uint8_t> app1;
    // Four-component pictures: write Adobe's APP14 marker, from which decoders
    // read the four bytes as Adobe stores them, inverted (255: no ink). The
    // bytes of `pixel` are written as they are either way. YCCK always has it.
    bool adobeMarker = true;
    // Progressive: send every coefficient band of every component one bit at
    // a time, some 700 scans for grey and 2100 for colour.
    bool scanFlood = false;
};

// The colour of pixel (x, y) of the standard test pattern, as 0xRRGGBB
// (greyscale pictures use its red byte). Smooth, so it survives compression.
std::uint32_t patternPixel(int x, int y, int width, int height);

// Encodes a picture of the standard pattern, or of `pixel` when given
// (returning 0xRRGGBB; for CMYK and YCCK the four bytes C, M, Y, K as 0xCCMMYYKK).
std::vector<std::uint8_t> makeJpeg(const JpegRecipe& recipe,
                                   const std::function<std::uint32_t(int, int)>& pixel = nullptr);

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// A fresh directory for one test's files, removed with its contents on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace tolvara::testing
