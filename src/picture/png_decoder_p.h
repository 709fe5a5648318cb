#pragma once
// PNG pictures: the header, and the decoding of the pixels into a bitmap.
#include <cstdint>
#include <span>

#include "picture/picture_header_p.h"
#include "picture/bitmap.h"
#include "picture/decode_progress.h"

namespace tolvara {

// Reads every chunk before the image data, the stated density with them
// (pngStatedDensityDpi). Throws EPngError with libpng's
// message when the file is not a PNG it accepts (a bad signature, a bad CRC on
// a critical chunk, a zero or over-limit size, a file that ends early).
PictureHeader readPngHeader(std::span<const std::uint8_t> file);

// Decodes the whole picture, every colour type and depth, interlaced or not:
// grey (and grey with alpha or a transparent grey) as Grey8, everything else
// as Rgb24. Sixteen-bit samples are rounded to eight, depths under eight
// widened, palettes expanded, and any alpha (an alpha channel or a tRNS
// chunk) composited over white. The file is read through IEND. Throws
// EPngError on a fatal libpng error in any chunk up to IEND (warnings, such
// as a bad CRC on an ancillary chunk, are ignored), EOutOfMemory before
// anything is allocated when the picture would not fit in the memory the
// system has available.
Bitmap decodePng(std::span<const std::uint8_t> file);

// Decodes a picture that is not interlaced as decodePng does, into `target`
// (the picture's size and format, mapped with Population::Later),
// publishing its rows in `progress` top to bottom as they come. Setting
// `progress` abandoned ends it soon with DecodeAbandoned. The same errors;
// an interlaced file is refused with EPngError.
void decodePngRows(std::span<const std::uint8_t> file, const RowTarget& target, DecodeProgress& progress);

}  // namespace tolvara
