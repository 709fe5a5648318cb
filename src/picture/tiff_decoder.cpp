#include "picture/tiff_decoder_p.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "common/errors.h"
#include "picture/decode_abandoned.h"
#include "picture/cmyk_p.h"
#include "picture/over_white_p.h"
#include "picture/tiff_density_p.h"
#include "picture/tiff_session_p.h"
#include "picture/page_memory.h"

namespace tolvara {
namespace {

// How the first page is read.
enum class Route {
    RgbRows,   // 8-bit RGB: each row read as stored, the bitmap's own layout
    GreyRows,  // 8- or 16-bit grey, alone or with alpha: each row read as stored and rounded
    CmykRows,  // 8- or 16-bit CMYK: each row read as stored, its inks lit
    Rgba,      // anything else: libtiff's RGBA conversion
};

struct Facts {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    PixelFormat format = PixelFormat::None;
    Route route = Route::Rgba;
    bool whiteIsZero = false;
    int bits = 8;
    int samples = 1;
    int alpha = 0;                    // EXTRASAMPLE_* of a grey picture's second sample; 0 none
    std::uint32_t bandRows = 0;       // rows per call of libtiff's RGBA conversion
    std::uint64_t decodeBytes = 0;
};

std::uint16_t field16(TIFF* tif, ttag_t tag, std::uint16_t otherwise) {
    std::uint16_t value = 0;
    return TIFFGetFieldDefaulted(tif, tag, &value) ? value : otherwise;
}

// The kind of the first extra sample; 0 when there is none.
int firstExtraSample(TIFF* tif) {
    std::uint16_t count = 0;
    const std::uint16_t* kinds = nullptr;
    return TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &count, &kinds) && count > 0 && kinds ? kinds[0] : 0;
}

// Rows of the picture that one row of tiles covers: a tile may be taller
// than the whole picture, and its rows below the picture are never kept.
std::uint32_t bandRowsOfTiles(TIFF* tif, std::uint32_t height) {
    std::uint32_t tileLength = 0;
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileLength);
    return std::min(tileLength, height);
}

// The row reader's buffers: one row from strips; from tiles, one tile and
// the band of the picture's rows its row of tiles makes.
std::uint64_t rowBufferBytes(TIFF* tif, std::uint32_t height) {
    const auto row = static_cast<std::uint64_t>(TIFFScanlineSize64(tif));
    if (!TIFFIsTiled(tif)) return row;
    return row * bandRowsOfTiles(tif, height) + static_cast<std::uint64_t>(TIFFTileSize64(tif));
}

Facts inspect(const TiffSession& s) {
    TIFF* tif = s.tiff();
    Facts f;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &f.width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &f.height);
    if (f.width == 0 || f.height == 0) s.fail("the picture has no area");
    char reason[1024] = {};
    if (!TIFFRGBAImageOK(tif, reason)) s.fail(reason);

    f.bits = field16(tif, TIFFTAG_BITSPERSAMPLE, 1);
    f.samples = field16(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    const std::uint16_t planar = field16(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    std::uint16_t photometric = 0;
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric))
        photometric = f.samples == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB;  // as the RGBA conversion guesses
    const bool grey = photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
    f.format = grey ? PixelFormat::Grey8 : PixelFormat::Rgb24;
    f.whiteIsZero = photometric == PHOTOMETRIC_MINISWHITE;
    if (grey && f.samples == 2) {
        f.alpha = firstExtraSample(tif);
        if (f.alpha != EXTRASAMPLE_ASSOCALPHA && f.alpha != EXTRASAMPLE_UNASSALPHA) f.alpha = 0;
    }

    const bool contig = planar == PLANARCONFIG_CONTIG || f.samples == 1;
    if (contig && f.bits == 8 && photometric == PHOTOMETRIC_RGB && f.samples == 3) f.route = Route::RgbRows;
    else if (contig && (f.bits == 8 || f.bits == 16) && grey && (f.samples == 1 || f.samples == 2)) f.route = Route::GreyRows;
    else if (contig && (f.bits == 8 || f.bits == 16) && photometric == PHOTOMETRIC_SEPARATED && f.samples == 4 &&
             field16(tif, TIFFTAG_INKSET, INKSET_CMYK) == INKSET_CMYK)
        f.route = Route::CmykRows;

    // Besides the bitmap: libtiff's buffer of one strip or tile (one per
    // sample for separate planes), and the band of 32-bit pixels its RGBA
    // conversion writes before they become the bitmap's.
    std::uint64_t buffer = 0;
    if (f.route == Route::Rgba) {
        // What libtiff's conversion cannot handle is told now, from the header.
        TIFFRGBAImage probe{};
        if (!TIFFRGBAImageBegin(&probe, tif, 1, reason)) s.fail(reason);
        TIFFRGBAImageEnd(&probe);
        const std::uint64_t planes = planar == PLANARCONFIG_SEPARATE ? f.samples : 1;
        buffer = planes * static_cast<std::uint64_t>(TIFFIsTiled(tif) ? TIFFTileSize64(tif) : TIFFStripSize64(tif));
        std::uint32_t rows = 0;
        if (TIFFIsTiled(tif)) TIFFGetField(tif, TIFFTAG_TILELENGTH, &rows);
        else TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rows);
        // Whole strips or tile rows per band, so that none is decoded twice.
        rows = std::clamp<std::uint32_t>(rows, 1, f.height);
        f.bandRows = static_cast<std::uint32_t>(std::min<std::uint64_t>(f.height, (63 / rows + 1) * static_cast<std::uint64_t>(rows)));
        buffer += 4ull * f.width * f.bandRows;
    } else {
        buffer = rowBufferBytes(tif, f.height);
    }
    f.decodeBytes = bitmapBytes(f.width, f.height, f.format) + buffer;
    return f;
}

// The rows of the first page in order, as stored: read one at a time from
// strips, or a band of tiles at a time, assembled into rows.
class RowReader {
public:
    explicit RowReader(const TiffSession& s) : s_(s), tiled_(TIFFIsTiled(s.tiff()) != 0) {
        TIFF* tif = s.tiff();
        rowBytes_ = static_cast<std::size_t>(TIFFScanlineSize64(tif));
        if (!tiled_) {
            band_.resize(rowBytes_);
            return;
        }
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width_);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height_);
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth_);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileLength_);
        tileRowBytes_ = static_cast<std::size_t>(TIFFTileRowSize64(tif));
        pixelBytes_ = tileRowBytes_ / std::max<std::uint32_t>(1, tileWidth_);
        tile_.resize(static_cast<std::size_t>(TIFFTileSize64(tif)));
        band_.resize(rowBytes_ * bandRowsOfTiles(tif, height_));
    }

    const std::uint8_t* row(std::uint32_t y) {
        if (!tiled_) {
            if (TIFFReadScanline(s_.tiff(), band_.data(), y, 0) < 0) s_.fail("cannot read row " + std::to_string(y));
            return band_.data();
        }
        const std::uint32_t top = y - y % tileLength_;
        if (!haveBand_ || top != bandTop_) readBand(top);
        return band_.data() + rowBytes_ * (y - top);
    }

private:
    void readBand(std::uint32_t top) {
        for (std::uint32_t x = 0; x < width_; x += tileWidth_) {
            const std::uint32_t tile = TIFFComputeTile(s_.tiff(), x, top, 0, 0);
            if (TIFFReadEncodedTile(s_.tiff(), tile, tile_.data(), static_cast<tmsize_t>(tile_.size())) < 0)
                s_.fail("cannot read tile " + std::to_string(tile));
            const std::size_t across = std::min<std::size_t>(tileWidth_, width_ - x) * pixelBytes_;
            const std::uint32_t down = std::min(tileLength_, height_ - top);
            for (std::uint32_t r = 0; r < down; ++r)
                std::memcpy(band_.data() + rowBytes_ * r + x * pixelBytes_, tile_.data() + tileRowBytes_ * r, across);
        }
        bandTop_ = top;
        haveBand_ = true;
    }

    const TiffSession& s_;
    bool tiled_;
    std::size_t rowBytes_ = 0;
    std::uint32_t width_ = 0, height_ = 0, tileWidth_ = 0, tileLength_ = 0;
    std::size_t tileRowBytes_ = 0, pixelBytes_ = 0;
    std::vector<std::uint8_t> tile_, band_;
    std::uint32_t bandTop_ = 0;
    bool haveBand_ = false;
};

// Where the rows go, top to bottom: a bitmap's rows; while a window shows
// them, published as they are written, their pages populated ahead, the
// decoding stopped when abandoned.
struct RowSink {
    std::uint8_t* pixels = nullptr;
    std::size_t bytesPerLine = 0;
    DecodeProgress* progress = nullptr;
    BackgroundPopulation* population = nullptr;

    // Row y, about to be written with the rows above `end`.
    std::uint8_t* row(std::uint32_t y, std::uint32_t end) const {
        if (population) population->reach(pixels + bytesPerLine * end);
        return pixels + bytesPerLine * y;
    }
    std::uint8_t* row(std::uint32_t y) const { return row(y, y + 1); }
    // Rows [0, end) are final.
    void written(std::uint32_t end) const {
        if (!progress) return;
        progress->publishRows(static_cast<int>(end));
        if (progress->abandoned()) throw DecodeAbandoned();
    }
};

void readRgbRows(const TiffSession& s, const Facts& f, const RowSink& sink) {
    RowReader rows(s);
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(f.width);
    for (std::uint32_t y = 0; y < f.height; ++y) {
        const std::uint8_t* in = rows.row(y);
        std::memcpy(sink.row(y), in, rowBytes);
        sink.written(y + 1);
    }
}

// 16 bits to 8, to nearest: v / 257 rounded, (v * 255 + 32767) / 65535 exactly.
inline unsigned roundTo8(unsigned v) { return (v * 255 + 32767) / 65535; }

void readCmykRows(const TiffSession& s, const Facts& f, const RowSink& sink) {
    RowReader rows(s);
    for (std::uint32_t y = 0; y < f.height; ++y) {
        const std::uint8_t* in = rows.row(y);
        std::uint8_t* out = sink.row(y);
        for (std::uint32_t x = 0; x < f.width; ++x, out += 3) {
            unsigned ink[4];
            if (f.bits == 16) {
                std::uint16_t sample[4];
                std::memcpy(sample, in + 8 * static_cast<std::size_t>(x), sizeof sample);
                for (int i = 0; i < 4; ++i) ink[i] = roundTo8(sample[i]);
            } else {
                for (int i = 0; i < 4; ++i) ink[i] = in[4 * static_cast<std::size_t>(x) + static_cast<std::size_t>(i)];
            }
            inksToRgb(ink[0], ink[1], ink[2], ink[3], out);
        }
        sink.written(y + 1);
    }
}

void readGreyRows(const TiffSession& s, const Facts& f, const RowSink& sink) {
    RowReader rows(s);
    const unsigned flip = f.whiteIsZero ? 0xff : 0;
    for (std::uint32_t y = 0; y < f.height; ++y) {
        const std::uint8_t* in = rows.row(y);
        std::uint8_t* out = sink.row(y);
        for (std::uint32_t x = 0; x < f.width; ++x) {
            unsigned v, a = 255;
            if (f.bits == 16) {
                std::uint16_t sample[2];
                std::memcpy(sample, in + 2 * static_cast<std::size_t>(f.samples) * x, 2 * static_cast<std::size_t>(f.samples));
                v = roundTo8(sample[0]);
                if (f.samples == 2) a = roundTo8(sample[1]);
            } else {
                v = in[static_cast<std::size_t>(f.samples) * x];
                if (f.samples == 2) a = in[static_cast<std::size_t>(f.samples) * x + 1];
            }
            v ^= flip;
            if (f.alpha == EXTRASAMPLE_UNASSALPHA) v = straightOverWhite(v, a);
            else if (f.alpha == EXTRASAMPLE_ASSOCALPHA) v = premultipliedOverWhite(v, a);
            out[x] = static_cast<std::uint8_t>(v);
        }
        sink.written(y + 1);
    }
}

// libtiff's RGBA conversion, set to give the rows in stored order.
class RgbaReader {
public:
    explicit RgbaReader(const TiffSession& s) : session_(s) {
        char reason[1024] = {};
        // Stop at the first damaged strip or tile: its error is the answer.
        if (!TIFFRGBAImageBegin(&image_, s.tiff(), 1, reason)) s.fail(reason);
        image_.req_orientation = ORIENTATION_TOPLEFT;
        image_.orientation = ORIENTATION_TOPLEFT;  // stored orientation not applied
    }
    ~RgbaReader() { TIFFRGBAImageEnd(&image_); }
    RgbaReader(const RgbaReader&) = delete;
    RgbaReader& operator=(const RgbaReader&) = delete;

    // Rows [first, first + count) as 32-bit A, B, G, R words (red lowest).
    void read(std::uint32_t first, std::uint32_t count, std::uint32_t* out) {
        image_.row_offset = static_cast<int>(first);
        image_.col_offset = 0;
        if (!TIFFRGBAImageGet(&image_, out, image_.width, count)) session_.fail("cannot read the picture");
    }
    // 0: none; EXTRASAMPLE_ASSOCALPHA or EXTRASAMPLE_UNASSALPHA.
    int alpha() const { return image_.alpha; }

private:
    const TiffSession& session_;
    TIFFRGBAImage image_{};
};

inline std::uint8_t overWhite(unsigned v, unsigned a, bool premultiplied) {
    return premultiplied ? premultipliedOverWhite(v, a) : straightOverWhite(v, a);
}

void rgbaToRgb(const std::uint32_t* in, std::uint8_t* out, std::uint32_t width, bool premultiplied) {
    for (std::uint32_t x = 0; x < width; ++x, out += 3) {
        const std::uint32_t w = in[x];
        const unsigned a = w >> 24;
        out[0] = overWhite(w & 0xff, a, premultiplied);
        out[1] = overWhite(w >> 8 & 0xff, a, premultiplied);
        out[2] = overWhite(w >> 16 & 0xff, a, premultiplied);
    }
}

void rgbaToGrey(const std::uint32_t* in, std::uint8_t* out, std::uint32_t width, bool premultiplied) {
    for (std::uint32_t x = 0; x < width; ++x) out[x] = overWhite(in[x] & 0xff, in[x] >> 24, premultiplied);
}

// libtiff's RGBA raster, a band of rows at a time, made into the bitmap's pixels.
void readRgba(const TiffSession& s, const Facts& f, const RowSink& sink) {
    RgbaReader reader(s);
    const bool colour = f.format == PixelFormat::Rgb24;
    // libtiff premultiplies colour by any alpha; grey with alpha comes as
    // stored, premultiplied only when the file says so.
    const bool premultiplied = colour ? reader.alpha() != 0 : reader.alpha() == EXTRASAMPLE_ASSOCALPHA;
    const auto convert = colour ? rgbaToRgb : rgbaToGrey;
    std::vector<std::uint32_t> band(static_cast<std::size_t>(f.width) * f.bandRows);
    for (std::uint32_t first = 0; first < f.height; first += f.bandRows) {
        const std::uint32_t count = std::min(f.bandRows, f.height - first);
        reader.read(first, count, band.data());
        for (std::uint32_t y = 0; y < count; ++y)
            convert(band.data() + static_cast<std::size_t>(y) * f.width, sink.row(first + y, first + count), f.width,
                    premultiplied);
        sink.written(first + count);
    }
}

void readRows(const TiffSession& s, const Facts& f, const RowSink& sink) {
    switch (f.route) {
        case Route::RgbRows: readRgbRows(s, f, sink); break;
        case Route::GreyRows: readGreyRows(s, f, sink); break;
        case Route::CmykRows: readCmykRows(s, f, sink); break;
        case Route::Rgba: readRgba(s, f, sink); break;
    }
}

// Refused before the bitmap exists and before libtiff allocates its buffers.
void refuseWhatDoesNotFit(const Facts& f) {
    if (f.width > INT_MAX || f.height > INT_MAX || !fitsInMemory(f.decodeBytes, availableMemoryBytes()))
        throw EOutOfMemory();
}

}  // namespace

PictureHeader readTiffHeader(std::span<const std::uint8_t> file) {
    const TiffSession s(file);
    const Facts f = inspect(s);
    if (f.width > INT_MAX || f.height > INT_MAX) throw EOutOfMemory();
    const std::uint16_t orientation = field16(s.tiff(), TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    PictureHeader header{static_cast<int>(f.width), static_cast<int>(f.height), f.format, f.decodeBytes,
                         tiffStatedDensityDpi(s),
                         orientation >= ORIENTATION_TOPLEFT && orientation <= ORIENTATION_LEFTBOT ? orientation
                                                                                                  : ORIENTATION_TOPLEFT};
    // Every route reads the rows as stored, top to bottom: strips row by
    // row, tiles and libtiff's conversion a band at a time.
    header.rowsInOrder = true;
    return header;
}

Bitmap decodeTiff(std::span<const std::uint8_t> file) {
    const TiffSession s(file);
    const Facts f = inspect(s);
    refuseWhatDoesNotFit(f);
    Bitmap bitmap(static_cast<int>(f.width), static_cast<int>(f.height), f.format);
    readRows(s, f, RowSink{bitmap.scanLine(0), bitmap.bytesPerLine()});
    return bitmap;
}

void decodeTiffRows(std::span<const std::uint8_t> file, const RowTarget& target, DecodeProgress& progress) {
    const TiffSession s(file);
    const Facts f = inspect(s);
    refuseWhatDoesNotFit(f);
    if (progress.abandoned()) throw DecodeAbandoned();
    // The bitmap's pages are populated beside the decoder, as for a JPEG; an
    // error or an abandon stops it as it goes.
    BackgroundPopulation population(target.pages, &progress.paintingsUnderWay());
    readRows(s, f, RowSink{target.pixels, target.bytesPerLine, &progress, &population});
    if (!population.finish()) throw EOutOfMemory();
}

}  // namespace tolvara
