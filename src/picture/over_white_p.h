#pragma once
// Pixels with an alpha channel, shown over a white page.
#include <cstdint>

namespace tolvara {

// A straight (not premultiplied) 8-bit value `v` of coverage `alpha` over white.
inline std::uint8_t straightOverWhite(unsigned v, unsigned alpha) {
    return static_cast<std::uint8_t>((v * alpha + 255 * (255 - alpha) + 127) / 255);
}

// A premultiplied value: what the white adds is all that is missing.
inline std::uint8_t premultipliedOverWhite(unsigned v, unsigned alpha) {
    const unsigned sum = v + 255 - alpha;
    return static_cast<std::uint8_t>(sum > 255 ? 255 : sum);
}

}  // namespace tolvara
