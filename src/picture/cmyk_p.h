#pragma once
// CMYK pixels as the bitmap's R, G, B.
#include <cstdint>

namespace tolvara {

// One pixel of 8-bit inks (0 no ink ... 255 full) as R, G, B: each ink
// darkens its light, red being what cyan and black leave, and so on.
inline void inksToRgb(unsigned c, unsigned m, unsigned y, unsigned k, std::uint8_t* rgb) {
    const unsigned black = 255 - k;
    rgb[0] = static_cast<std::uint8_t>(((255 - c) * black + 127) / 255);
    rgb[1] = static_cast<std::uint8_t>(((255 - m) * black + 127) / 255);
    rgb[2] = static_cast<std::uint8_t>(((255 - y) * black + 127) / 255);
}

}  // namespace tolvara
