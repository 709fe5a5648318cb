#pragma once
// A picture turned upright as its file's orientation says: the eight
// orientations of EXIF and TIFF, 1 as stored, 2 ... 8 mirrored, turned by a
// half or a quarter, or both.
#include "picture/bitmap.h"

namespace tolvara {

// True for the orientations whose rows are stored as the picture's columns
// (5 ... 8): the upright picture is as wide as the stored one is high.
bool orientationSwapsSides(int orientation);

// The upright picture of `stored`, kept in orientation `orientation` (1 ...
// 8; any other value is taken as 1). Orientation 1 gives `stored` itself;
// any other a new bitmap, once the stored one's memory is given back: never
// more than the two at once. EOutOfMemory, before anything is allocated,
// when the second bitmap would not fit in the memory available.
Bitmap uprightBitmap(Bitmap stored, int orientation);

}  // namespace tolvara
