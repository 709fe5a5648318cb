#include "picture/png_decoder.h"

#include <csetjmp>
#include <vector>

#include "common/errors.h"
#include "picture/over_white.h"
#include "picture/png_session.h"
#include "picture/rgb_rows.h"
#include "picture/jpeg_memory.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "Rgb32 pixels are decoded as the bytes B, G, R, 0xff");

namespace tolvara {
namespace {

struct Layout {
    PixelFormat format = PixelFormat::None;
    bool alpha = false;   // rows come with an alpha byte after each pixel
    int passes = 1;       // 7 for an interlaced file
    bool rgbRows = false; // colour without alpha, not interlaced: rows of R, G, B made Rgb32 here
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::size_t rowBytes = 0;  // of a row as libpng hands it over
};

// Reads the header and asks libpng for rows of 8-bit samples: B, G, R and
// 0xff or alpha for colour; grey, or grey and alpha. False on a fatal error.
bool readHeaderStage(PngSession& s, Layout& layout) {
    if (setjmp(png_jmpbuf(s.png()))) return false;
    png_structp png = s.png();
    png_infop info = s.info();
    png_read_info(png, info);
    png_set_expand(png);     // palette to RGB, grey under 8 bits to 8, tRNS to alpha
    png_set_scale_16(png);   // 16 bits to 8 by rounding
    const int type = png_get_color_type(png, info);
    const bool colour = (type & PNG_COLOR_MASK_COLOR) != 0 || type == PNG_COLOR_TYPE_PALETTE;
    layout.alpha = (type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    // Rows of R, G, B are widened to Rgb32 here, faster than libpng's
    // byte-by-byte filler and swap. Interlaced rows must build up in the
    // bitmap over the passes, so libpng gives them in the bitmap's layout.
    layout.rgbRows = colour && !layout.alpha && !interlaced;
    if (colour && !layout.rgbRows) {
        png_set_bgr(png);
        if (!layout.alpha) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    }
    layout.passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    layout.format = colour ? PixelFormat::Rgb32 : PixelFormat::Grey8;
    layout.width = png_get_image_width(png, info);
    layout.height = png_get_image_height(png, info);
    layout.rowBytes = png_get_rowbytes(png, info);
    const std::size_t channels = layout.rgbRows ? 3 : colour ? 4 : (layout.alpha ? 2 : 1);
    if (png_get_bit_depth(png, info) != 8 || layout.rowBytes != channels * layout.width)
        png_error(png, "unexpected row layout");
    return true;
}

Layout startReading(PngSession& s) {
    Layout layout;
    if (!readHeaderStage(s, layout)) throw EPngError(s.errorMessage());
    return layout;
}

// libpng's own buffers: the previous and current raw rows (up to 8 bytes a
// pixel for 16-bit RGBA) and the row being transformed.
std::uint64_t libpngRowBytes(std::uint64_t width) { return 3 * (8 * width + 1); }

// Bytes of the grey and alpha rows kept aside before compositing: one row, or
// the whole picture when interlacing fills each row over seven passes.
std::uint64_t greyAlphaBytes(const Layout& l) {
    if (l.format != PixelFormat::Grey8 || !l.alpha) return 0;
    return static_cast<std::uint64_t>(l.rowBytes) * (l.passes > 1 ? l.height : 1);
}

std::uint64_t decodeBytesOf(const Layout& l) {
    const std::uint64_t rgbRow = l.rgbRows ? l.rowBytes : 0;
    return bitmapBytes(l.width, l.height, l.format) + libpngRowBytes(l.width) + greyAlphaBytes(l) + rgbRow;
}

void compositeColourRow(std::uint8_t* row, std::uint32_t width) {
    for (std::uint32_t x = 0; x < width; ++x, row += 4) {
        const unsigned a = row[3];
        row[0] = straightOverWhite(row[0], a);
        row[1] = straightOverWhite(row[1], a);
        row[2] = straightOverWhite(row[2], a);
        row[3] = 0xff;
    }
}

void compositeGreyRow(const std::uint8_t* greyAlpha, std::uint8_t* out, std::uint32_t width) {
    for (std::uint32_t x = 0; x < width; ++x) out[x] = straightOverWhite(greyAlpha[2 * x], greyAlpha[2 * x + 1]);
}

// Reads every pass of every row into `rows` (row y at rows + y * stride).
bool readRowsStage(PngSession& s, const Layout& l, std::uint8_t* rows, std::size_t stride, bool compositeEachRow) {
    if (setjmp(png_jmpbuf(s.png()))) return false;
    for (int pass = 0; pass < l.passes; ++pass) {
        for (std::uint32_t y = 0; y < l.height; ++y) {
            std::uint8_t* row = rows + stride * y;
            png_read_row(s.png(), row, nullptr);
            if (compositeEachRow) compositeColourRow(row, l.width);
        }
    }
    return true;
}

// Rows read one at a time through `scratch` and turned into the bitmap's by
// `convert`: grey and alpha composited, or R, G, B widened.
using RowConversion = void (*)(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width);
bool readThroughScratchStage(PngSession& s, const Layout& l, std::uint8_t* scratch, Bitmap& bitmap, RowConversion convert) {
    if (setjmp(png_jmpbuf(s.png()))) return false;
    for (std::uint32_t y = 0; y < l.height; ++y) {
        png_read_row(s.png(), scratch, nullptr);
        convert(scratch, bitmap.scanLine(static_cast<int>(y)), l.width);
    }
    return true;
}

void widenRgbRow(const std::uint8_t* rgb, std::uint8_t* out, std::uint32_t width) { rgbToRgb32(rgb, out, width); }

// Zeroed memory released however decoding ends.
class Scratch {
public:
    explicit Scratch(std::size_t bytes) : mapping_(mapPages(bytes)) {}
    ~Scratch() { unmapPages(mapping_); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::uint8_t* data() const { return mapping_.data; }

private:
    PageMapping mapping_;
};

}  // namespace

PictureHeader readPngHeader(std::span<const std::uint8_t> file) {
    PngSession s(file);
    const Layout l = startReading(s);
    return {static_cast<int>(l.width), static_cast<int>(l.height), l.format, decodeBytesOf(l)};
}

Bitmap decodePng(std::span<const std::uint8_t> file) {
    PngSession s(file);
    const Layout l = startReading(s);
    // Refused before the bitmap exists: a small file declaring a huge picture costs nothing.
    if (!fitsInMemory(decodeBytesOf(l), availableMemoryBytes())) throw EOutOfMemory();
    Bitmap bitmap(static_cast<int>(l.width), static_cast<int>(l.height), l.format);

    bool done;
    if (l.rgbRows) {
        const Scratch scratch(l.rowBytes);
        done = readThroughScratchStage(s, l, scratch.data(), bitmap, widenRgbRow);
    } else if (l.format == PixelFormat::Grey8 && l.alpha) {
        const Scratch scratch(greyAlphaBytes(l));
        if (l.passes == 1) {
            done = readThroughScratchStage(s, l, scratch.data(), bitmap, compositeGreyRow);
        } else {
            done = readRowsStage(s, l, scratch.data(), l.rowBytes, false);
            if (done)
                for (std::uint32_t y = 0; y < l.height; ++y)
                    compositeGreyRow(scratch.data() + l.rowBytes * y, bitmap.scanLine(static_cast<int>(y)), l.width);
        }
    } else {
        // Straight into the bitmap's rows: B, G, R, X (or alpha) and grey are its own layouts.
        const bool colourAlpha = l.format == PixelFormat::Rgb32 && l.alpha;
        done = readRowsStage(s, l, bitmap.scanLine(0), bitmap.bytesPerLine(), colourAlpha && l.passes == 1);
        if (done && colourAlpha && l.passes > 1)
            for (std::uint32_t y = 0; y < l.height; ++y) compositeColourRow(bitmap.scanLine(static_cast<int>(y)), l.width);
    }
    if (!done) throw EPngError(s.errorMessage());
    // No png_read_end: every pixel is in, and what follows cannot change them.
    return bitmap;
}

}  // namespace tolvara
