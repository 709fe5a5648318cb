#pragma once
// The pixel density a picture file declares, whatever its format.
#include <string>

namespace tolvara {

// The density of `path` in dots per inch, read by the reader its first bytes
// call for: getDPIJFIF for JPEG and for anything that is none of the formats
// (300, as it says nothing), pngDensityDpi for PNG, tiffDensityDpi for TIFF.
// Reads the file on its own, independently of the decoder, and only the part
// before the pixels. A file that cannot be opened, or anything that is not a
// regular file, raises EFOpenError at once, without blocking.
int pictureDensityDpi(const std::string& path);

}  // namespace tolvara
