#include "picture/tiff_density_p.h"

#include "common/errors.h"
#include "picture/density_rule.h"
#include "picture/tiff_session_p.h"

namespace tolvara {

namespace {

std::optional<int> densityOf(const TiffSession& s) {
    std::uint16_t unit = 0;
    float resolution = 0;
    // Not TIFFGetFieldDefaulted: libtiff would answer "inch" for an absent unit.
    if (!TIFFGetField(s.tiff(), TIFFTAG_RESOLUTIONUNIT, &unit) || !TIFFGetField(s.tiff(), TIFFTAG_XRESOLUTION, &resolution))
        return std::nullopt;
    switch (unit) {
        case RESUNIT_INCH: return dpiFromExactQuotient(resolution, 1);
        // 2.54 is 254 / 100; the float times 254 is exact in a long double.
        case RESUNIT_CENTIMETER: return dpiFromExactQuotient(static_cast<long double>(resolution) * 254, 100);
        default: return std::nullopt;
    }
}

}  // namespace

// A file libtiff cannot open says nothing.
std::optional<int> tiffStatedDensityDpi(std::span<const std::uint8_t> file) {
    try {
        return densityOf(TiffSession(file));
    } catch (const ETiffError&) {
        return std::nullopt;
    }
}

std::optional<int> tiffStatedDensityDpi(int fd, std::uint64_t size) {
    try {
        return densityOf(TiffSession(fd, size));
    } catch (const ETiffError&) {
        return std::nullopt;
    }
}

int tiffDensityDpi(std::span<const std::uint8_t> file) { return tiffStatedDensityDpi(file).value_or(kDefaultDensityDpi); }

int tiffDensityDpi(int fd, std::uint64_t size) { return tiffStatedDensityDpi(fd, size).value_or(kDefaultDensityDpi); }

}  // namespace tolvara
