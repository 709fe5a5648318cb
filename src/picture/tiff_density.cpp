#include "picture/tiff_density_p.h"

#include "picture/density_rule.h"
#include "picture/tiff_session_p.h"

namespace tolvara {

std::optional<int> resolutionDensityDpi(float resolution, int unit) {
    switch (unit) {
        case RESUNIT_INCH: return dpiFromExactQuotient(resolution, 1);
        // 2.54 is 254 / 100; the float times 254 is exact in a long double.
        case RESUNIT_CENTIMETER: return dpiFromExactQuotient(static_cast<long double>(resolution) * 254, 100);
        default: return std::nullopt;
    }
}

std::optional<int> tiffStatedDensityDpi(const TiffSession& s) {
    std::uint16_t unit = 0;
    float resolution = 0;
    if (!TIFFGetField(s.tiff(), TIFFTAG_XRESOLUTION, &resolution)) return std::nullopt;
    // An absent unit is the format's default, inch, as libtiff answers.
    TIFFGetFieldDefaulted(s.tiff(), TIFFTAG_RESOLUTIONUNIT, &unit);
    return resolutionDensityDpi(resolution, unit);
}

}  // namespace tolvara
