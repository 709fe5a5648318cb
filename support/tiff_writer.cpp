/*
 * Builds TIFF files for tests through libtiff. Each page's rows come from the caller's filler or
 * from a colour pattern that later pages invert; they are packed to the sample depth and handed to
 * libtiff as strips or as square tiles. writeTiff sets each page's tags before its data and closes
 * each page with a directory. makeTiff runs the same writer on a fresh temporary file and returns
 * its bytes. All rows of a page are held in memory before any is written, because a tile takes
 * pixels from several rows.
 */
#include "support/tiff_writer.h"

#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "support/jpeg_writer.h"

namespace tolvara::testing {
namespace {

// Scales each 8-bit channel to the depth with rounding, (v8 × max + 127) / 255: at 1 bit a channel
// of 200 gives 1 and one of 100 gives 0; at 16 bits 255 gives 65535. Samples 0, 1 and 2 take red,
// green and blue, so a one-sample picture takes red, and any further sample is fully opaque.
void patternRow(const TiffRecipe& recipe, int page, int y, std::vector<std::uint16_t>& samples) {
    const std::uint32_t max = (1u << recipe.bitsPerSample) - 1;
    for (int x = 0; x < recipe.width; ++x) {
        std::uint32_t rgb = patternPixel(x, y, recipe.width, recipe.height);
        // Later pages hold the complement, so each of their 8-bit channels differs from the first
        // page's.
        if (page > 0) rgb = ~rgb & 0xffffff;
        for (int c = 0; c < recipe.samplesPerPixel; ++c) {
            const std::uint32_t v8 = c < 3 ? rgb >> (16 - 8 * c) & 0xff : 255;
            samples[static_cast<std::size_t>(x * recipe.samplesPerPixel + c)] = static_cast<std::uint16_t>((v8 * max + 127) / 255);
        }
    }
}

// Samples packed as the depth stores them: bits most significant first,
// 16-bit samples in the machine's order (libtiff swaps them as the file needs).
std::vector<std::uint8_t> pack(const TiffRecipe& recipe, const std::vector<std::uint16_t>& samples) {
    const std::size_t count = samples.size();
    if (recipe.bitsPerSample == 16) {
        std::vector<std::uint8_t> out(count * 2);
        std::memcpy(out.data(), samples.data(), out.size());
        return out;
    }
    if (recipe.bitsPerSample == 8) return std::vector<std::uint8_t>(samples.begin(), samples.end());
    const int bits = recipe.bitsPerSample;
    // Below 8 bits, samples fill each byte from its top bit and the row is rounded up to whole
    // bytes; at 1 bit, sample 10 goes into byte 1, shifted left by 8 − 1 − 2 = 5.
    std::vector<std::uint8_t> out((count * static_cast<std::size_t>(bits) + 7) / 8);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t bit = i * static_cast<std::size_t>(bits);
        out[bit / 8] |= static_cast<std::uint8_t>(samples[i] << (8 - bits - static_cast<int>(bit % 8)));
    }
    return out;
}

void writePage(TIFF* tif, const TiffRecipe& recipe, int page, const TiffRowFiller& fill) {
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(recipe.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(recipe.height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, static_cast<std::uint16_t>(recipe.bitsPerSample));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, static_cast<std::uint16_t>(recipe.samplesPerPixel));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, static_cast<std::uint16_t>(recipe.photometric));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, static_cast<std::uint16_t>(recipe.compression));
    TIFFSetField(tif, TIFFTAG_ORIENTATION, static_cast<std::uint16_t>(recipe.orientation));
    // The extra sample is declared only when asked for; samplesPerPixel must already count it.
    if (recipe.extraSample >= 0) {
        const std::uint16_t extra = static_cast<std::uint16_t>(recipe.extraSample);
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    if (recipe.resolution) {
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, recipe.xResolution);
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, recipe.xResolution);
        if (recipe.resolutionUnit != 0) TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, static_cast<std::uint16_t>(recipe.resolutionUnit));
    }
    if (!recipe.red.empty()) TIFFSetField(tif, TIFFTAG_COLORMAP, recipe.red.data(), recipe.green.data(), recipe.blue.data());
    // JPEG pages are written at quality 95; with jpegFromRgb, libtiff takes RGB rows and converts
    // them to YCbCr itself.
    if (recipe.compression == COMPRESSION_JPEG) {
        TIFFSetField(tif, TIFFTAG_JPEGQUALITY, 95);
        if (recipe.jpegFromRgb) TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    }
    // Page tags are written only for files of several pages, pages numbered from 0.
    if (recipe.pages > 1) {
        TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        TIFFSetField(tif, TIFFTAG_PAGENUMBER, static_cast<std::uint16_t>(page), static_cast<std::uint16_t>(recipe.pages));
    }

    std::vector<std::uint16_t> samples(static_cast<std::size_t>(recipe.width) * recipe.samplesPerPixel);
    std::vector<std::vector<std::uint8_t>> rows;
    // The sample vector is reused from row to row, so a filler that leaves a sample unset keeps
    // the previous row's value there.
    for (int y = 0; y < recipe.height; ++y) {
        if (fill) fill(page, y, samples);
        else patternRow(recipe, page, y, samples);
        rows.push_back(pack(recipe, samples));
    }
    if (recipe.tileSize == 0) {
        // Strips: one scanline call per row, in order, and libtiff groups the rows rowsPerStrip at
        // a time.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(recipe.rowsPerStrip));
        for (int y = 0; y < recipe.height; ++y)
            if (TIFFWriteScanline(tif, rows[static_cast<std::size_t>(y)].data(), static_cast<std::uint32_t>(y), 0) < 0)
                throw std::runtime_error("libtiff could not write a row");
        return;
    }
    const std::uint32_t tile = static_cast<std::uint32_t>(recipe.tileSize);
    TIFFSetField(tif, TIFFTAG_TILEWIDTH, tile);
    TIFFSetField(tif, TIFFTAG_TILELENGTH, tile);
    // Tiles are copied pixel by pixel in whole bytes, so a 1-bit picture gives zero here and
    // cannot be tiled.
    const std::size_t pixelBytes = static_cast<std::size_t>(recipe.samplesPerPixel) * (recipe.bitsPerSample / 8);
    if (pixelBytes == 0) throw std::logic_error("tiles need whole bytes a pixel");
    // Asked after the tile tags are set, so the buffer holds exactly one full tile.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(TIFFTileSize(tif)));
    for (std::uint32_t ty = 0; ty < static_cast<std::uint32_t>(recipe.height); ty += tile)
        for (std::uint32_t tx = 0; tx < static_cast<std::uint32_t>(recipe.width); tx += tile) {
            // Past the picture's edge the tile repeats the last row and column,
            // as encoders do, so that a lossy codec does not bleed black into it.
            const std::uint32_t lastX = static_cast<std::uint32_t>(recipe.width) - 1, lastY = static_cast<std::uint32_t>(recipe.height) - 1;
            // With width 20 and tile 16, tiles start at x 0 and 16; in the second, columns 20 to
            // 31 copy column 19.
            for (std::uint32_t y = 0; y < tile; ++y)
                for (std::uint32_t x = 0; x < tile; ++x)
                    std::memcpy(buffer.data() + (y * tile + x) * pixelBytes,
                                rows[std::min(ty + y, lastY)].data() + std::min(tx + x, lastX) * pixelBytes, pixelBytes);
            if (TIFFWriteTile(tif, buffer.data(), tx, ty, 0, 0) < 0) throw std::runtime_error("libtiff could not write a tile");
        }
}

}  // namespace

void writeTiff(const std::string& path, const TiffRecipe& recipe, const TiffRowFiller& fill) {
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif) throw std::runtime_error("cannot create " + path);
    for (int page = 0; page < recipe.pages; ++page) {
        writePage(tif, recipe, page, fill);
        // A directory ends each page; when it fails the file is closed before the error is thrown.
        if (!TIFFWriteDirectory(tif)) {
            TIFFClose(tif);
            throw std::runtime_error("libtiff could not write a directory");
        }
    }
    TIFFClose(tif);
}

std::vector<std::uint8_t> makeTiff(const TiffRecipe& recipe, const TiffRowFiller& fill) {
    char name[] = "/tmp/tolvara-tiff-XXXXXX";
    // mkstemp creates a unique file; its descriptor is closed at once because libtiff reopens the
    // file by name.
    const int fd = ::mkstemp(name);
    if (fd < 0) throw std::runtime_error("mkstemp");
    ::close(fd);
    // Any failure while writing removes the temporary file before the error goes on.
    try {
        writeTiff(name, recipe, fill);
    } catch (...) {
        ::unlink(name);
        throw;
    }
    // The file is read whole only after writeTiff has closed it, then deleted.
    std::ifstream in(name, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ::unlink(name);
    return bytes;
}

}  // namespace tolvara::testing
