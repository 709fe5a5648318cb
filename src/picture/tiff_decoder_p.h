#pragma once
// TIFF pictures: the first page's header, and the decoding of its pixels
// into a bitmap.
#include <cstdint>
#include <span>

#include "picture/picture_header_p.h"
#include "picture/bitmap.h"
#include "picture/decode_progress.h"

namespace tolvara {

// Reads the header and the first directory, the stated density
// (tiffStatedDensityDpi) and orientation with them. Throws ETiffError with libtiff's
// message when libtiff refuses them, or cannot turn such a picture into
// pixels (an unsupported depth or colour space).
PictureHeader readTiffHeader(std::span<const std::uint8_t> file);

// Decodes the first page: striped or tiled, in any compression libtiff reads
// (none, PackBits, LZW, Deflate, JPEG, CCITT group 3 and 4...); bilevel and
// grey as Grey8, palette, RGB, CMYK and YCbCr as Rgb24. Sixteen-bit samples
// are rounded to eight, alpha composited over white, the stored orientation
// is not applied (rows are shown as stored). Throws ETiffError with libtiff's
// first error message when it fails (a damaged or short strip included;
// warnings are ignored), EOutOfMemory before anything is allocated when the
// picture would not fit in the memory the system has available.
Bitmap decodeTiff(std::span<const std::uint8_t> file);

// Decodes the first page as decodeTiff does, into `target` (the picture's
// size and format, mapped with Population::Later), publishing its rows in
// `progress` top to bottom as they come: a strip's row by row, a row of
// tiles (or of libtiff's conversion) band by band. Setting `progress`
// abandoned ends it soon with DecodeAbandoned. The same errors, thrown once
// the rows before the failing strip or tile are published.
void decodeTiffRows(std::span<const std::uint8_t> file, const RowTarget& target, DecodeProgress& progress);

}  // namespace tolvara
