/*
 * Reads a PNG's stated density from its pHYs chunk, once readPngChunks has read the chunks before
 * the image data.
 */
#include "picture/png_density_p.h"

#include <csetjmp>

#include "picture/density_rule.h"

namespace tolvara {

std::optional<int> pngStatedDensityDpi(const PngSession& s) {
    png_uint_32 x = 0, y = 0;
    int unit = PNG_RESOLUTION_UNKNOWN;
    if (!png_get_pHYs(s.png(), s.info(), &x, &y, &unit) || unit != PNG_RESOLUTION_METER) return std::nullopt;
    // 0.0254 is 254 / 10000: an exact quotient of integers.
    return dpiFromExactQuotient(static_cast<long double>(x) * 254, 10000);
}

void readPngChunks(PngSession& s) {
    // A fatal libpng error jumps here and just returns.
    if (setjmp(png_jmpbuf(s.png()))) return;
    png_read_info(s.png(), s.info());
}

}  // namespace tolvara
