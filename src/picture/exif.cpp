#include "picture/exif_p.h"

#include <tiffio.h>

#include "common/errors.h"
#include "picture/tiff_density_p.h"
#include "picture/tiff_session_p.h"

namespace tolvara {
namespace {

// The first value of a tag of the directory read as a custom one, where
// libtiff keeps each tag it has no definition for as a count and an array
// of the type the file stored; none when the tag is absent or stored as
// another type than `type`. Rationals come as floats or doubles, as the
// library's version has it.
std::optional<long double> firstValue(TIFF* tif, ttag_t tag, TIFFDataType type) {
    const TIFFField* field = TIFFFindField(tif, tag, TIFF_ANY);
    if (!field || TIFFFieldDataType(field) != type || !TIFFFieldPassCount(field) ||
        TIFFFieldReadCount(field) != TIFF_VARIABLE2)
        return std::nullopt;
    std::uint32_t count = 0;
    const void* values = nullptr;
    if (!TIFFGetField(tif, tag, &count, &values) || count == 0 || !values) return std::nullopt;
    const int size = TIFFFieldSetGetSize(field);
    if (type == TIFF_SHORT && size == sizeof(std::uint16_t)) return *static_cast<const std::uint16_t*>(values);
    if (type == TIFF_RATIONAL && size == sizeof(float)) return *static_cast<const float*>(values);
    if (type == TIFF_RATIONAL && size == sizeof(double)) return *static_cast<const double*>(values);
    return std::nullopt;
}

ExifFacts factsOf(TIFF* tif) {
    ExifFacts facts;
    const auto unit = firstValue(tif, TIFFTAG_RESOLUTIONUNIT, TIFF_SHORT);
    // In single precision, as the TIFF reader has it: the same file's
    // resolution gives the same density in either.
    if (const auto resolution = firstValue(tif, TIFFTAG_XRESOLUTION, TIFF_RATIONAL))
        facts.densityDpi =
            resolutionDensityDpi(static_cast<float>(*resolution), unit ? static_cast<int>(*unit) : RESUNIT_INCH);
    const auto orientation = firstValue(tif, TIFFTAG_ORIENTATION, TIFF_SHORT);
    if (orientation && *orientation >= ORIENTATION_TOPLEFT && *orientation <= ORIENTATION_LEFTBOT)
        facts.orientation = static_cast<int>(*orientation);
    return facts;
}

}  // namespace

ExifFacts readExifFacts(std::span<const std::uint8_t> tiff) {
    if (tiff.empty()) return {};
    try {
        const TiffSession session(tiff, TiffSession::Reading::HeaderOnly);
        TIFF* tif = session.tiff();
        // Read as a picture's directory first, libtiff refuses IFD0 when it
        // lacks the tags of image data, as an EXIF block's usually does; it
        // has found where the directory lies all the same. Read again as a
        // custom directory, which asks for no tag, it gives every tag it holds.
        TIFFReadDirectory(tif);
        const std::uint64_t ifd0 = TIFFCurrentDirOffset(tif);
        if (ifd0 == 0 || !TIFFReadEXIFDirectory(tif, ifd0)) return {};
        return factsOf(tif);
    } catch (const ETiffError&) {
        return {};
    }
}

}  // namespace tolvara
