#pragma once
// What a picture's header says, before any pixel is decoded.
#include <cstdint>
#include <optional>

#include "picture/bitmap.h"

namespace tolvara {

struct PictureHeader {
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::None;  // the bitmap's format once decoded
    // Everything decoding will allocate: the bitmap and the decoder's own
    // whole-picture or per-row buffers. Computed in 64 bits.
    std::uint64_t decodeBytes = 0;
    // The density the file states in dots per inch; none where it says
    // nothing usable.
    std::optional<int> statedDensityDpi;
    // The orientation the file states, 1 ... 8 (see PictureFacts).
    int orientation = 1;
    // Whether the rows are decoded in order, top to bottom, each final once
    // written: they can then be shown as they come.
    bool rowsInOrder = true;
};

// The bytes of a bitmap of that size and format, rows padded as Bitmap pads them.
inline std::uint64_t bitmapBytes(std::uint64_t width, std::uint64_t height, PixelFormat format) {
    const std::uint64_t bytesPerLine =
        (width * static_cast<std::uint64_t>(Bitmap::bytesPerPixel(format)) + 3) & ~std::uint64_t{3};
    return bytesPerLine * height;
}

}  // namespace tolvara
