#pragma once
// Comparing a decoded bitmap with the colours it should hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "picture/bitmap.h"

namespace tolvara::testing {

// Success when every pixel is within `tolerance` per channel of
// `expected(x, y)` (0xRRGGBB); else the first one that is not, and how many.
::testing::AssertionResult pixelsMatch(const Bitmap& bitmap, const std::function<std::uint32_t(int, int)>& expected,
                                       int tolerance);

// 0xRRGGBB of a grey level.
constexpr std::uint32_t greyColour(std::uint32_t v) { return v << 16 | v << 8 | v; }

// An 8-bit sample from one of `bits` bits, as a decoder widens or rounds it:
// depths under eight replicate their bits, sixteen rounds to nearest.
std::uint32_t toEightBits(std::uint32_t value, int bits);

// A straight colour of coverage `alpha` over white, both 8-bit, to nearest.
std::uint32_t overWhite(std::uint32_t value, std::uint32_t alpha);

}  // namespace tolvara::testing
