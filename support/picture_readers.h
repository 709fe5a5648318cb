#pragma once
// The picture readers one at a time, over a file or its bytes, as the tests,
// benchmarks and fuzz targets check them: each density reader with the
// default filled in, and the memory a picture's decoding would take.
#include <cstdint>
#include <span>
#include <string>

#include "picture/jpeg_facts_p.h"

namespace tolvara::testing {

// The JFIF density of the file `path` (its first bytes), 300 where it says
// nothing. EFOpenError as the picture's loading raises it.
int jfifDensityDpi(const std::string& path);
// The pHYs density of a whole PNG file, 300 where it says nothing or libpng
// stops before it; never throws for the content.
int pngDensityDpi(std::span<const std::uint8_t> file);
// The XResolution density of a whole TIFF file, 300 where it says nothing or
// libtiff cannot open it; never throws for the content.
int tiffDensityDpi(std::span<const std::uint8_t> file);
// The density of a whole JPEG file: its JFIF header's, else its EXIF
// block's; 300 where neither says.
int jpegDensityDpi(std::span<const std::uint8_t> file);
// The density and orientation a whole JPEG file states, as the picture reads them.
JpegStatedFacts jpegFacts(std::span<const std::uint8_t> file);
// Whichever of those the first bytes call for: JPEG's for anything that is
// neither PNG nor TIFF.
int pictureDensityDpi(std::span<const std::uint8_t> file);

// The bytes decoding the picture file `path` would allocate, by its decoder's
// own reckoning from the header (the bitmap and the decoder's buffers).
// Throws the decoder's error for a header it refuses.
std::uint64_t decodeBytesOf(const std::string& path);

}  // namespace tolvara::testing
