#pragma once
// Rows of 8-bit R, G, B samples made into the bitmap's Rgb32 pixels.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tolvara {

// `width` pixels of R, G, B become the words 0xffRRGGBB. Whole words are
// stored, which the compiler turns into a tight loop; byte-by-byte stores of
// B, G, R and 0xff cost a third more on a 100-megapixel picture.
inline void rgbToRgb32(const std::uint8_t* rgb, std::uint8_t* out, std::size_t width) {
    for (std::size_t x = 0; x < width; ++x, rgb += 3) {
        const std::uint32_t word = 0xff000000u | static_cast<std::uint32_t>(rgb[0]) << 16 |
                                   static_cast<std::uint32_t>(rgb[1]) << 8 | rgb[2];
        std::memcpy(out + 4 * x, &word, 4);
    }
}

}  // namespace tolvara
