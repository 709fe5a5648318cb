#pragma once
// The decoded picture: a plain pixel buffer, drawn by the painter as it is.
#include <cstddef>
#include <cstdint>

#include "picture/page_memory.h"

namespace tolvara {

enum class PixelFormat {
    None,   // empty bitmap, 0 x 0
    Grey8,  // one byte a pixel, 0 black ... 255 white
    // Three bytes a pixel: red, green, blue (QImage::Format_RGB888). Not a
    // 32-bit word: its unused byte costs a quarter more fresh memory to fill
    // at opening, and the painter draws both as fast.
    Rgb24,
};

class Bitmap {
public:
    Bitmap() = default;
    // A bitmap of the given size, its pixels not yet written. A width or
    // height of 0 or less, or the format None, gives the empty bitmap (0 x 0,
    // format None). Throws EOutOfMemory when it cannot be allocated. Its
    // memory is populated at once, or left to the caller (Population::Later,
    // see BackgroundPopulation and pages()).
    Bitmap(int width, int height, PixelFormat format, Population when = Population::Now);
    ~Bitmap();
    Bitmap(Bitmap&& other) noexcept;
    Bitmap& operator=(Bitmap&& other) noexcept;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    PixelFormat format() const { return format_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    std::size_t bytesPerLine() const { return bytesPerLine_; }
    std::size_t byteCount() const { return bytesPerLine_ * static_cast<std::size_t>(height_); }
    static int bytesPerPixel(PixelFormat format) { return format == PixelFormat::Rgb24 ? 3 : 1; }

    std::uint8_t* scanLine(int y) { return data_ + bytesPerLine_ * static_cast<std::size_t>(y); }
    const std::uint8_t* scanLine(int y) const { return data_ + bytesPerLine_ * static_cast<std::size_t>(y); }
    const std::uint8_t* bits() const { return data_; }
    // The memory the pixels live in.
    PageMapping pages() const { return {data_, mappedBytes_}; }

    // The pixel at (x, y) as 0xffRRGGBB, whatever the format.
    std::uint32_t pixel(int x, int y) const;

private:
    void release() noexcept;

    std::uint8_t* data_ = nullptr;
    std::size_t mappedBytes_ = 0;
    std::size_t bytesPerLine_ = 0;
    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::None;
};

}  // namespace tolvara
