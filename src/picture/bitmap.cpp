/*
 * Owns a block of mapped pages that holds an image whose rows are padded to 4 bytes; an invalid
 * size or format leaves the bitmap empty. A move hands the mapping over and zeroes the source, so
 * only the new owner's release unmaps it.
 */
#include "picture/bitmap.h"

#include <utility>

#include "common/errors.h"
#include "picture/page_memory.h"

namespace tolvara {

Bitmap::Bitmap(int width, int height, PixelFormat format, Population when) {
    if (width <= 0 || height <= 0 || format == PixelFormat::None) return;
    // Rows are padded to 4 bytes, as the painter expects of its images.
    const std::size_t bpl = (static_cast<std::size_t>(width) * bytesPerPixel(format) + 3) & ~std::size_t{3};
    // At 3 bytes per pixel, a width of 5 takes 15 bytes, padded to 16 per line.
    const std::size_t bytes = bpl * static_cast<std::size_t>(height);
    const PageMapping mapping = mapPages(bytes, when);
    data_ = mapping.data;
    // The mapping's own size is kept, because release hands it back to unmapPages.
    mappedBytes_ = mapping.bytes;
    bytesPerLine_ = bpl;
    width_ = width;
    height_ = height;
    format_ = format;
}

Bitmap::~Bitmap() { release(); }

Bitmap::Bitmap(Bitmap&& other) noexcept { *this = std::move(other); }

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
    // Self-move is skipped so that release does not unmap the data about to be taken.
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        mappedBytes_ = std::exchange(other.mappedBytes_, 0);
        bytesPerLine_ = std::exchange(other.bytesPerLine_, 0);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        format_ = std::exchange(other.format_, PixelFormat::None);
    }
    return *this;
}

void Bitmap::release() noexcept {
    unmapPages({data_, mappedBytes_});
    data_ = nullptr;
    mappedBytes_ = bytesPerLine_ = 0;
    width_ = height_ = 0;
    format_ = PixelFormat::None;
}

std::uint32_t Bitmap::pixel(int x, int y) const {
    const std::uint8_t* line = scanLine(y);
    if (format_ == PixelFormat::Grey8) {
        const std::uint32_t g = line[x];
        // Grey fills all three channels with full alpha: g = 0x80 gives 0xff808080.
        return 0xff000000u | g << 16 | g << 8 | g;
    }
    const std::uint8_t* rgb = line + 3 * static_cast<std::size_t>(x);
    // Byte 0 goes to bits 16–23, byte 1 to bits 8–15 and byte 2 to bits 0–7, under alpha 0xff.
    return 0xff000000u | std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2];
}

}  // namespace tolvara
