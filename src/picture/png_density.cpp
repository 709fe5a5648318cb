#include "picture/png_density_p.h"

#include <csetjmp>

#include "picture/density_rule.h"
#include "picture/png_session_p.h"

namespace tolvara {
namespace {

// Reads the chunks up to the image data. A fatal error on the way leaves
// whatever pHYs chunk was read before it.
void readChunksStage(PngSession& s) {
    if (setjmp(png_jmpbuf(s.png()))) return;
    png_read_info(s.png(), s.info());
}

std::optional<int> densityOf(PngSession& s) {
    readChunksStage(s);
    png_uint_32 x = 0, y = 0;
    int unit = PNG_RESOLUTION_UNKNOWN;
    if (!png_get_pHYs(s.png(), s.info(), &x, &y, &unit) || unit != PNG_RESOLUTION_METER) return std::nullopt;
    // 0.0254 is 254 / 10000: an exact quotient of integers.
    return dpiFromExactQuotient(static_cast<long double>(x) * 254, 10000);
}

}  // namespace

std::optional<int> pngStatedDensityDpi(std::span<const std::uint8_t> file) {
    PngSession s(file);
    return densityOf(s);
}

std::optional<int> pngStatedDensityDpi(int fd) {
    PngSession s(fd);
    return densityOf(s);
}

int pngDensityDpi(std::span<const std::uint8_t> file) { return pngStatedDensityDpi(file).value_or(kDefaultDensityDpi); }

int pngDensityDpi(int fd) { return pngStatedDensityDpi(fd).value_or(kDefaultDensityDpi); }

}  // namespace tolvara
