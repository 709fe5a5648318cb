#pragma once
// The pixel density a picture file declares, read by the file's name.
#include <optional>
#include <string>

namespace tolvara {

// The density `path` states in dots per inch, read by the reader its first
// bytes call for (JFIF for JPEG and for anything that is none of the
// formats, pHYs for PNG, XResolution for TIFF); none where the file says
// nothing usable, or cannot be read as its format. Opens the file once and
// reads only the part before the pixels. A file that cannot be opened, or
// anything that is not a regular file, raises EFOpenError at once, without
// blocking. Opening a picture learns its density on the way (Picture): this
// is for a file read again on its own.
std::optional<int> statedPictureDensityDpi(const std::string& path);

}  // namespace tolvara
