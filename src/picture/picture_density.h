#pragma once
// The pixel density a picture file declares, whatever its format.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tolvara {

// The density of `path` in dots per inch, read by the reader its first bytes
// call for: getDPIJFIF for JPEG and for anything that is none of the formats
// (300, as it says nothing), pngDensityDpi for PNG, tiffDensityDpi for TIFF.
// Reads the file on its own, independently of the decoder, and only the part
// before the pixels. A file that cannot be opened, or anything that is not a
// regular file, raises EFOpenError at once, without blocking.
int pictureDensityDpi(const std::string& path);
// The same rule, none where 300 stands for a file that says nothing (the
// window says where its scale came from).
std::optional<int> statedPictureDensityDpi(const std::string& path);
// The same rule over a whole file held in memory.
int pictureDensityDpi(std::span<const std::uint8_t> file);

}  // namespace tolvara
