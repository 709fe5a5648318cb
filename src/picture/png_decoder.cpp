#include "picture/png_decoder_p.h"

#include <algorithm>
#include <csetjmp>
#include <vector>

#include "common/errors.h"
#include "picture/decode_abandoned.h"
#include "picture/over_white_p.h"
#include "picture/png_density_p.h"
#include "picture/png_session_p.h"
#include "picture/page_memory.h"

namespace tolvara {
namespace {

struct Layout {
    PixelFormat format = PixelFormat::None;
    bool alpha = false;   // rows come with an alpha byte after each pixel
    int passes = 1;       // 7 for an interlaced file
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::size_t rowBytes = 0;  // of a row as libpng hands it over
};

// Reads the header and asks libpng for rows of 8-bit samples: R, G, B, with
// alpha after them when there is any; grey, or grey and alpha. False on a
// fatal error.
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
    layout.passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    layout.format = colour ? PixelFormat::Rgb24 : PixelFormat::Grey8;
    layout.width = png_get_image_width(png, info);
    layout.height = png_get_image_height(png, info);
    layout.rowBytes = png_get_rowbytes(png, info);
    const std::size_t channels = (colour ? 3 : 1) + (layout.alpha ? 1 : 0);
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

// Bytes of the rows with alpha kept aside before compositing: one row, or
// the whole picture when interlacing fills each row over seven passes.
std::uint64_t alphaRowBytes(const Layout& l) {
    if (!l.alpha) return 0;
    return static_cast<std::uint64_t>(l.rowBytes) * (l.passes > 1 ? l.height : 1);
}

std::uint64_t decodeBytesOf(const Layout& l) {
    return bitmapBytes(l.width, l.height, l.format) + libpngRowBytes(l.width) + alphaRowBytes(l);
}

void compositeColourRow(const std::uint8_t* rgba, std::uint8_t* out, std::uint32_t width) {
    for (std::uint32_t x = 0; x < width; ++x, rgba += 4, out += 3) {
        const unsigned a = rgba[3];
        out[0] = straightOverWhite(rgba[0], a);
        out[1] = straightOverWhite(rgba[1], a);
        out[2] = straightOverWhite(rgba[2], a);
    }
}

void compositeGreyRow(const std::uint8_t* greyAlpha, std::uint8_t* out, std::uint32_t width) {
    for (std::uint32_t x = 0; x < width; ++x) out[x] = straightOverWhite(greyAlpha[2 * x], greyAlpha[2 * x + 1]);
}

// Reads every pass of every row into `rows` (row y at rows + y * stride).
bool readRowsStage(PngSession& s, const Layout& l, std::uint8_t* rows, std::size_t stride) {
    if (setjmp(png_jmpbuf(s.png()))) return false;
    for (int pass = 0; pass < l.passes; ++pass) {
        for (std::uint32_t y = 0; y < l.height; ++y) png_read_row(s.png(), rows + stride * y, nullptr);
    }
    return true;
}

// Rows read one at a time through `scratch` and composited into the bitmap's.
using RowConversion = void (*)(const std::uint8_t* in, std::uint8_t* out, std::uint32_t width);
bool readThroughScratchStage(PngSession& s, const Layout& l, std::uint8_t* scratch, Bitmap& bitmap, RowConversion convert) {
    if (setjmp(png_jmpbuf(s.png()))) return false;
    for (std::uint32_t y = 0; y < l.height; ++y) {
        png_read_row(s.png(), scratch, nullptr);
        convert(scratch, bitmap.scanLine(static_cast<int>(y)), l.width);
    }
    return true;
}

// Reads rows [from, to) of a picture sent in one pass straight into
// `target`'s rows, or through `scratch` and `convert` when they carry alpha.
bool readRowRangeStage(PngSession& s, const Layout& l, std::uint32_t from, std::uint32_t to, const RowTarget& target,
                       std::uint8_t* scratch, RowConversion convert) {
    if (setjmp(png_jmpbuf(s.png()))) return false;
    for (std::uint32_t y = from; y < to; ++y) {
        std::uint8_t* row = target.pixels + target.bytesPerLine * y;
        if (convert) {
            png_read_row(s.png(), scratch, nullptr);
            convert(scratch, row, l.width);
        } else {
            png_read_row(s.png(), row, nullptr);
        }
    }
    return true;
}

// The chunks after the image data, up to IEND.
bool readEndStage(PngSession& s) {
    if (setjmp(png_jmpbuf(s.png()))) return false;
    png_read_end(s.png(), s.info());
    return true;
}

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
    PictureHeader header{static_cast<int>(l.width), static_cast<int>(l.height), l.format, decodeBytesOf(l),
                         pngStatedDensityDpi(s)};
    header.rowsInOrder = l.passes == 1;
    return header;
}

void decodePngRows(std::span<const std::uint8_t> file, const RowTarget& target, DecodeProgress& progress) {
    PngSession s(file);
    const Layout l = startReading(s);
    // Outside a stage: libpng's error jump has nowhere to go here.
    if (l.passes != 1) throw EPngError("interlaced rows do not come in order");
    if (!fitsInMemory(decodeBytesOf(l), availableMemoryBytes())) throw EOutOfMemory();
    const RowConversion convert =
        !l.alpha ? nullptr : l.format == PixelFormat::Rgb24 ? compositeColourRow : compositeGreyRow;
    const Scratch scratch(alphaRowBytes(l));
    // The bitmap's pages are populated beside the decoder, as for a JPEG.
    BackgroundPopulation population(target.pages, &progress.paintingsUnderWay());
    // Published a band at a time: a row is a few microseconds of work.
    constexpr std::uint32_t kBand = 16;
    bool done = true;
    for (std::uint32_t y = 0; done && y < l.height; y += kBand) {
        if (progress.abandoned()) {
            (void)population.finish();
            throw DecodeAbandoned();
        }
        const std::uint32_t end = std::min(l.height, y + kBand);
        population.reach(target.pixels + target.bytesPerLine * end);
        done = readRowRangeStage(s, l, y, end, target, scratch.data(), convert);
        if (done) progress.publishRows(static_cast<int>(end));
    }
    const bool populated = population.finish();
    // Through IEND, as the whole decoding: a file damaged after its last row
    // fails once its rows have been shown.
    if (!done || !readEndStage(s)) throw EPngError(s.errorMessage());
    if (!populated) throw EOutOfMemory();
}

Bitmap decodePng(std::span<const std::uint8_t> file) {
    PngSession s(file);
    const Layout l = startReading(s);
    // Refused before the bitmap exists: a small file declaring a huge picture costs nothing.
    if (!fitsInMemory(decodeBytesOf(l), availableMemoryBytes())) throw EOutOfMemory();
    Bitmap bitmap(static_cast<int>(l.width), static_cast<int>(l.height), l.format);

    bool done;
    if (!l.alpha) {
        // Straight into the bitmap's rows: R, G, B and grey are its own layouts.
        done = readRowsStage(s, l, bitmap.scanLine(0), bitmap.bytesPerLine());
    } else {
        // A row with alpha is wider than the bitmap's: it is composited over
        // white as it comes, or once the seven passes have built it up.
        const RowConversion composite = l.format == PixelFormat::Rgb24 ? compositeColourRow : compositeGreyRow;
        const Scratch scratch(alphaRowBytes(l));
        if (l.passes == 1) {
            done = readThroughScratchStage(s, l, scratch.data(), bitmap, composite);
        } else {
            done = readRowsStage(s, l, scratch.data(), l.rowBytes);
            if (done)
                for (std::uint32_t y = 0; y < l.height; ++y)
                    composite(scratch.data() + l.rowBytes * y, bitmap.scanLine(static_cast<int>(y)), l.width);
        }
    }
    // Read through IEND: a file damaged after its last row (no IEND, a chunk
    // cut short, a bad CRC on a critical chunk) is damaged, as every other
    // reader says.
    if (!done || !readEndStage(s)) throw EPngError(s.errorMessage());
    return bitmap;
}

}  // namespace tolvara
