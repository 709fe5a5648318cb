#pragma once
// What a picture sent in several scans (progressive JPEG) looks like before
// its last scan: shown while the rest arrives.
#include "picture/bitmap.h"

namespace tolvara {

// The whole picture reduced by `factor` in both directions: pixel (x, y) is
// the picture's pixel (x * factor, y * factor), as the scans read by then
// make it (scans 1 ... `scans`).
struct ScanView {
    Bitmap pixels;
    int factor = 1;
    int scans = 0;
};

}  // namespace tolvara
