#pragma once
// The benchmarks' PNG and TIFF pictures (made once into a cache directory),
// and the libraries' own bare read of them: the reference their openings
// are measured against.
#include <string>

namespace tolvara::bench {

// A photo-like 100 megapixel RGB picture: PNG (zlib level 6), or TIFF in
// strips of 16 rows, LZW or Deflate.
enum class RowPicture { Png, TiffLzw, TiffDeflate };
const char* rowPictureName(RowPicture picture);

// The picture's file in `dir`, written there first when missing.
std::string ensureRowPicture(RowPicture picture, const std::string& dir);

// libpng's png_read_row, or libtiff's TIFFReadScanline, of every row of the
// file at `path` into one reused row, without any conversion. Exits the
// process when the file cannot be read.
void bareLibraryRead(const std::string& path);

}  // namespace tolvara::bench
