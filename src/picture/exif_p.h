#pragma once
// What a JPEG file's EXIF block says about its picture: the density and the
// orientation of its first directory (IFD0), read with libtiff.
#include <cstdint>
#include <optional>
#include <span>

#include "picture/picture.h"

namespace tolvara {

struct ExifFacts {
    // XResolution in ResolutionUnit by the TIFF rule (resolutionDensityDpi:
    // inch, also when the unit is absent, or centimetre); none for any other
    // unit, a zero or absent resolution, or one not stored as a rational.
    std::optional<int> densityDpi;
    // The Orientation tag, 1 ... 8; kStoredOrientation when it is absent,
    // out of that range or not stored as a short.
    int orientation = kStoredOrientation;
};

// Reads `tiff`, the TIFF structure of an EXIF block (see findExifBlock).
// Whatever libtiff cannot read says nothing: never throws for the content.
ExifFacts readExifFacts(std::span<const std::uint8_t> tiff);

}  // namespace tolvara
