#pragma once
// EXIF blocks made to order, byte by byte, for tests and fuzz seeds: an IFD0
// holding the tags asked for, in either byte order.
#include <cstdint>
#include <optional>
#include <vector>

namespace tolvara::testing {

struct ExifRecipe {
    bool bigEndian = false;  // "MM" rather than "II"
    // XResolution as a rational, and ResolutionUnit: written when set.
    std::optional<std::uint32_t> xNumerator;
    std::uint32_t xDenominator = 1;
    std::optional<std::uint16_t> resolutionUnit;
    std::optional<std::uint16_t> orientation;
    // Also write ImageWidth, ImageLength and a strip, as a few writers do:
    // libtiff then reads IFD0 as a picture's directory too.
    bool imageTags = false;
    // Store XResolution as a LONG and the short tags as LONGs, types the
    // format does not give them.
    bool wrongTypes = false;
    // Write the Make tag (ASCII) and an EXIF sub-directory pointer too, as
    // cameras do.
    bool cameraTags = true;
};

// The TIFF structure: what follows "Exif\0\0" in the APP1 segment.
std::vector<std::uint8_t> makeExifTiff(const ExifRecipe& recipe);
// The APP1 segment's data: "Exif\0\0" and the TIFF structure.
std::vector<std::uint8_t> makeExifApp1(const ExifRecipe& recipe);

}  // namespace tolvara::testing
