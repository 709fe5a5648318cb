/*
 * Helpers that turn decoded pixels into comparable numbers for gtest assertions: a whole-bitmap
 * tolerance check, conversion from other bit depths to 8 bits, and compositing over white.
 */
#include "support/pixel_check.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace tolvara::testing {

::testing::AssertionResult pixelsMatch(const Bitmap& bitmap, const std::function<std::uint32_t(int, int)>& expected,
                                       int tolerance) {
    int wrong = 0;
    std::ostringstream first;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            // The top byte of the decoded pixel is masked off, so alpha never counts as a
            // difference.
            const std::uint32_t got = bitmap.pixel(x, y) & 0xffffff, want = expected(x, y);
            for (int shift = 0; shift < 24; shift += 8) {
                if (std::abs(static_cast<int>(got >> shift & 0xff) - static_cast<int>(want >> shift & 0xff)) > tolerance) {
                    if (wrong++ == 0) first << "(" << x << ", " << y << ") is " << std::hex << got << " instead of " << want;
                    // A pixel counts once, at its first channel out of tolerance. Only the first
                    // wrong pixel is described in the message.
                    break;
                }
            }
        }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ; " << first.str();
}

std::uint32_t toEightBits(std::uint32_t value, int bits) {
    // Dividing by 257 maps 65535 to 255, and 32896 becomes 128.
    if (bits == 16) return static_cast<std::uint32_t>(std::lround(value / 257.0));
    const std::uint32_t max = (1u << bits) - 1;
    // For 4 bits, the maximum is 15, so 15 becomes 255 and 7 becomes 119.
    return value * 255 / max;  // exact for 1, 2, 4 and 8 bits: 255 is a multiple of each maximum
}

std::uint32_t overWhite(std::uint32_t value, std::uint32_t alpha) {
    // This is value times alpha plus white times the rest, rounded. Value 0 at alpha 128 gives
    // 127.
    return static_cast<std::uint32_t>(std::lround((value * alpha + 255.0 * (255 - alpha)) / 255.0));
}

}  // namespace tolvara::testing
