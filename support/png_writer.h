#pragma once
// PNG pictures made to order for tests, benchmarks and fuzz seeds, written
// with libpng's own encoder.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tolvara::testing {

enum class PngColor { Grey, GreyAlpha, Palette, Rgb, Rgba };

struct PngRecipe {
    int width = 16;
    int height = 16;
    PngColor color = PngColor::Rgb;
    int bitDepth = 8;  // 1, 2, 4, 8 or 16 as the colour type allows
    bool interlaced = false;
    // The pHYs chunk: written when set (unit 0 aspect only, 1 per metre).
    bool phys = false;
    int physUnit = 1;
    std::uint32_t xPixelsPerUnit = 0;
    std::uint32_t yPixelsPerUnit = 0;
    // Palette entries as R, G, B, A; entries with A < 255 go into a tRNS chunk.
    std::vector<std::array<std::uint8_t, 4>> palette;
    // For grey and RGB: the tRNS colour shown transparent (grey in [0]).
    std::optional<std::array<std::uint16_t, 3>> transparentKey;
    int compressionLevel = 6;
};

// The samples of row `y`, width x channels of them in file order (grey;
// grey, alpha; index; R, G, B; R, G, B, A), each within the file's depth.
using PngRowFiller = std::function<void(int y, std::vector<std::uint16_t>& samples)>;

int pngChannels(PngColor color);

// Encodes the picture; without a filler, a smooth pattern of the standard
// test colours (see patternPixel), palette indices cycling through the palette.
std::vector<std::uint8_t> makePng(const PngRecipe& recipe, const PngRowFiller& fill = nullptr);

// The same picture with every pixel given by `pixel(x, y)` (channel values as above).
std::vector<std::uint8_t> makePngOfPixels(const PngRecipe& recipe,
                                          const std::function<std::vector<std::uint16_t>(int, int)>& pixel);

}  // namespace tolvara::testing
