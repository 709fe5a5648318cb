// TIFF pictures in every compression, depth and colour space the program
// opens, decoded to the bitmap the painter shows, each pixel against an
// independent reckoning.
#include <gtest/gtest.h>

#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/errors.h"
#include "picture/decode_abandoned.h"
#include "picture/picture_header_p.h"
#include "picture/tiff_decoder_p.h"
#include "support/pixel_check.h"
#include "support/tiff_writer.h"

namespace tolvara {
namespace {

using testing::TiffRecipe;
using Samples = std::vector<std::uint16_t>;

// Not a multiple of the strips (8 rows) nor of the tiles (16): the edges are partial.
constexpr int kW = 37, kH = 21;

// Mixes the coordinates and channel with a multiplicative hash in 32-bit arithmetic, shifts away
// the low bits and reduces modulo 2^bits, so every value lies in 0..2^bits-1. For example,
// sampleAt(1, 0, 0, 8) gives 7 × 2654435761 wrapped to 1401181143, then 10946727 after the shift,
// then 167. Neighbouring pixels differ sharply, so any misplaced sample shows.
std::uint16_t sampleAt(int x, int y, int c, int bits) {
    // bits is at most 16 in these tests, so max + 1 = 65536 still fits in the unsigned arithmetic
    // of the modulo.
    const std::uint32_t max = (1u << bits) - 1;
    return static_cast<std::uint16_t>((static_cast<std::uint32_t>(x * 7 + y * 13 + c * 29) * 2654435761u >> 7) % (max + 1));
}

// A smooth picture for the lossy codec: JPEG keeps it within a few levels.
std::uint16_t smoothAt(int x, int y, int c) { return static_cast<std::uint16_t>(x * 2 + y * 3 + c * 60); }

// Each kind picks the photometric and sample count in recipeFor and the compositing rule in
// expectedColour; the two switches must agree.
enum class Content { Grey, WhiteIsZero, Bilevel, Palette, Rgb, Rgba, RgbaAssociated, GreyAlpha, Cmyk };

// One row of a test table: what is written, how it is stored, and how closely the decode must
// match.
struct Case {
    const char* name;
    Content content;
    int bits;
    int compression;
    // The tables give 0 to the strip cases and 16 or 512 to the tiled ones.
    int tileSize = 0;
    bool smooth = false;  // lossy: compared within kLossy
    int height = kH;      // taller than 64 rows: read by libtiff's RGBA conversion in several bands
};

// Colour subsampled two by two by the codec: within a few levels of a smooth ramp.
constexpr int kLossy = 8;

// Translates a Case into the writer's recipe. Only photometric, samples per pixel, extra sample
// and palette depend on the content; size, depth and compression are copied straight through.
TiffRecipe recipeFor(const Case& c) {
    TiffRecipe recipe;
    recipe.width = kW;
    recipe.height = c.height;
    recipe.bitsPerSample = c.bits;
    recipe.compression = c.compression;
    recipe.tileSize = c.tileSize;
    // With colour subsampled two by two, the JPEG codec works in 16-row blocks, so JPEG strips are
    // 16 rows; the others use 8, which 21 does not divide, leaving a partial last strip.
    recipe.rowsPerStrip = c.compression == COMPRESSION_JPEG ? 16 : 8;
    switch (c.content) {
        case Content::Grey: case Content::Bilevel: recipe.photometric = PHOTOMETRIC_MINISBLACK; recipe.samplesPerPixel = 1; break;
        case Content::WhiteIsZero: recipe.photometric = PHOTOMETRIC_MINISWHITE; recipe.samplesPerPixel = 1; break;
        case Content::GreyAlpha:
            recipe.photometric = PHOTOMETRIC_MINISBLACK;
            recipe.samplesPerPixel = 2;
            recipe.extraSample = EXTRASAMPLE_UNASSALPHA;
            break;
        case Content::Palette:
            recipe.photometric = PHOTOMETRIC_PALETTE;
            recipe.samplesPerPixel = 1;
            // A palette has one entry per possible index: 16 for 4 bits, 256 for 8. Each 8-bit
            // level is multiplied by 257 so that 255 becomes 65535 in the 16-bit colour map. Index
            // 1 gives red 37 × 257 = 9509, green 244 × 257 and blue 8 × 257.
            for (int i = 0; i < (1 << c.bits); ++i) {
                recipe.red.push_back(static_cast<std::uint16_t>((i * 37 % 256) * 257));
                recipe.green.push_back(static_cast<std::uint16_t>((255 - i * 11 % 256) * 257));
                recipe.blue.push_back(static_cast<std::uint16_t>((i * 5 + 3) % 256 * 257));
            }
            break;
        case Content::Rgb: recipe.photometric = PHOTOMETRIC_RGB; recipe.samplesPerPixel = 3; break;
        case Content::Rgba: case Content::RgbaAssociated:
            recipe.photometric = PHOTOMETRIC_RGB;
            recipe.samplesPerPixel = 4;
            recipe.extraSample = c.content == Content::Rgba ? EXTRASAMPLE_UNASSALPHA : EXTRASAMPLE_ASSOCALPHA;
            break;
        case Content::Cmyk: recipe.photometric = PHOTOMETRIC_SEPARATED; recipe.samplesPerPixel = 4; break;
    }
    // Only RGB JPEG is stored as YCbCr converted from RGB; grey JPEG keeps its one min-is-black
    // channel.
    if (c.compression == COMPRESSION_JPEG && c.content == Content::Rgb) {
        recipe.photometric = PHOTOMETRIC_YCBCR;
        recipe.jpegFromRgb = true;
    }
    return recipe;
}

// The samples of (x, y); for associated alpha, colour no greater than alpha.
Samples pixelOf(const Case& c, const TiffRecipe& recipe, int x, int y) {
    Samples s;
    for (int ch = 0; ch < recipe.samplesPerPixel; ++ch)
        s.push_back(c.smooth ? smoothAt(x, y, ch) : sampleAt(x, y, ch, c.bits));
    // Associated alpha is premultiplied: each colour becomes colour × alpha / 255, e.g. 200 with
    // alpha 51 becomes 40. This assumes 8-bit samples, which is the only depth the associated case
    // uses.
    if (c.content == Content::RgbaAssociated)
        for (int ch = 0; ch < 3; ++ch) s[static_cast<std::size_t>(ch)] = static_cast<std::uint16_t>(s[static_cast<std::size_t>(ch)] * s[3] / 255);
    return s;
}

// Returns the colour the decoder should produce as 0xRRGGBB. Samples are first brought to eight
// bits, and alpha is resolved against a white background.
std::uint32_t expectedColour(const Case& c, const TiffRecipe& recipe, const Samples& s) {
    auto eight = [&](int ch) { return testing::toEightBits(s[static_cast<std::size_t>(ch)], c.bits); };
    switch (c.content) {
        case Content::Grey: case Content::Bilevel: return testing::greyColour(eight(0));
        // Min-is-white stores ink, so the shown grey is the inverse of the stored level.
        case Content::WhiteIsZero: return testing::greyColour(255 - eight(0));
        case Content::GreyAlpha: return testing::greyColour(testing::overWhite(eight(0), eight(1)));
        case Content::Palette:
            // The raw sample is the palette index, never more than 8 bits here, and only the high
            // byte of each 16-bit entry counts.
            return (recipe.red[s[0]] >> 8) << 16 | (recipe.green[s[0]] >> 8) << 8 | (recipe.blue[s[0]] >> 8);
        case Content::Rgb: return eight(0) << 16 | eight(1) << 8 | eight(2);
        case Content::Rgba:
            return testing::overWhite(eight(0), eight(3)) << 16 | testing::overWhite(eight(1), eight(3)) << 8 |
                   testing::overWhite(eight(2), eight(3));
        case Content::RgbaAssociated: {
            const std::uint32_t a = eight(3);
            // Premultiplied colour over white adds the uncovered part, 255 − alpha, clamped to
            // 255. Colour 40 with alpha 51 gives 40 + 204 = 244.
            auto over = [&](int ch) { return std::min<std::uint32_t>(255, eight(ch) + 255 - a); };
            return over(0) << 16 | over(1) << 8 | over(2);
        }
        case Content::Cmyk: {
            // k is the light left after black ink; each channel is its own unused ink scaled by k.
            // Cyan 100 with black 55 gives k = 200 and red 155 × 200 / 255 = 121.
            const std::uint32_t k = 255 - eight(3);
            auto lit = [&](int ch) { return (255 - eight(ch)) * k / 255; };
            return lit(0) << 16 | lit(1) << 8 | lit(2);
        }
    }
    // Reached only for a value outside the enumeration; it keeps every path returning.
    return 0;
}

TEST(TiffDecoder, EveryCompressionDepthAndColourSpaceDecodesToItsPixels) {
    const Case cases[] = {
        {"rgb none", Content::Rgb, 8, COMPRESSION_NONE},
        {"rgb packbits", Content::Rgb, 8, COMPRESSION_PACKBITS},
        {"rgb lzw", Content::Rgb, 8, COMPRESSION_LZW},
        {"rgb deflate", Content::Rgb, 8, COMPRESSION_ADOBE_DEFLATE},
        {"rgb lzw tiled", Content::Rgb, 8, COMPRESSION_LZW, 16},
        {"rgb deflate tiled", Content::Rgb, 8, COMPRESSION_ADOBE_DEFLATE, 16},
        {"rgb 16 lzw", Content::Rgb, 16, COMPRESSION_LZW},
        {"rgb jpeg (ycbcr)", Content::Rgb, 8, COMPRESSION_JPEG, 0, true},
        {"rgb jpeg tiled", Content::Rgb, 8, COMPRESSION_JPEG, 16, true},
        {"grey none", Content::Grey, 8, COMPRESSION_NONE},
        {"grey lzw tiled", Content::Grey, 8, COMPRESSION_LZW, 16},
        {"grey 16 deflate", Content::Grey, 16, COMPRESSION_ADOBE_DEFLATE},
        {"grey jpeg", Content::Grey, 8, COMPRESSION_JPEG, 0, true},
        {"white-is-zero packbits", Content::WhiteIsZero, 8, COMPRESSION_PACKBITS},
        {"bilevel none", Content::Bilevel, 1, COMPRESSION_NONE},
        {"bilevel packbits", Content::Bilevel, 1, COMPRESSION_PACKBITS},
        {"bilevel ccitt group 3", Content::Bilevel, 1, COMPRESSION_CCITTFAX3},
        {"bilevel ccitt group 4", Content::Bilevel, 1, COMPRESSION_CCITTFAX4},
        {"palette 8 lzw", Content::Palette, 8, COMPRESSION_LZW},
        {"palette 4 none", Content::Palette, 4, COMPRESSION_NONE},
        {"rgba lzw", Content::Rgba, 8, COMPRESSION_LZW},
        {"rgba 16 none", Content::Rgba, 16, COMPRESSION_NONE},
        {"rgba associated tiled", Content::RgbaAssociated, 8, COMPRESSION_NONE, 16},
        {"grey+alpha deflate", Content::GreyAlpha, 8, COMPRESSION_ADOBE_DEFLATE},
        {"grey+alpha 16 tiled", Content::GreyAlpha, 16, COMPRESSION_NONE, 16},
        {"grey 16 tiled", Content::Grey, 16, COMPRESSION_LZW, 16},
        {"cmyk lzw", Content::Cmyk, 8, COMPRESSION_LZW},
        {"cmyk 16 deflate tiled", Content::Cmyk, 16, COMPRESSION_ADOBE_DEFLATE, 16},
        {"palette 8 lzw, three bands", Content::Palette, 8, COMPRESSION_LZW, 0, false, 150},
        {"palette 8 tiled, three bands", Content::Palette, 8, COMPRESSION_LZW, 16, false, 150},
        {"rgba lzw, three bands", Content::Rgba, 8, COMPRESSION_LZW, 0, false, 150},
        {"bilevel packbits, three bands", Content::Bilevel, 1, COMPRESSION_PACKBITS, 0, false, 150},
    };
    // Each case writes its file, checks the header alone, then decodes fully and compares every
    // pixel with the independent reckoning.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TiffRecipe recipe = recipeFor(c);
        // The writer calls back once per row; the callback fills the row with samples interleaved
        // by pixel, samplesPerPixel to a pixel.
        const std::vector<std::uint8_t> file = testing::makeTiff(recipe, [&](int, int y, Samples& row) {
            for (int x = 0; x < recipe.width; ++x) {
                const Samples s = pixelOf(c, recipe, x, y);
                std::copy(s.begin(), s.end(), row.begin() + x * recipe.samplesPerPixel);
            }
        });
        // Grey, bilevel and grey-plus-alpha pictures decode to one grey byte per pixel; palette,
        // RGB and CMYK pictures decode to 24-bit colour.
        const bool grey = c.content == Content::Grey || c.content == Content::WhiteIsZero ||
                          c.content == Content::Bilevel || c.content == Content::GreyAlpha;
        // The header is read without decoding, and the format it promises must be the one the full
        // decode produces.
        const PictureHeader header = readTiffHeader(file);
        EXPECT_EQ(header.width, kW);
        EXPECT_EQ(header.height, c.height);
        EXPECT_EQ(header.format, grey ? PixelFormat::Grey8 : PixelFormat::Rgb24);

        const Bitmap bitmap = decodeTiff(file);
        ASSERT_EQ(bitmap.width(), kW);
        ASSERT_EQ(bitmap.height(), c.height);
        EXPECT_EQ(bitmap.format(), header.format);
        // Alpha and ink are each rounded once on the way: one step either side.
        const bool rounded = c.content == Content::Rgba || c.content == Content::RgbaAssociated ||
                             c.content == Content::GreyAlpha || c.content == Content::Cmyk;
        // JPEG cases allow kLossy levels, cases with one rounding step allow one level, and the
        // rest must match exactly.
        EXPECT_TRUE(testing::pixelsMatch(
            bitmap, [&](int x, int y) { return expectedColour(c, recipe, pixelOf(c, recipe, x, y)); },
            c.smooth ? kLossy : rounded ? 1 : 0));
    }
}

// Sixteen bits become eight by rounding, not by dropping the low byte.
TEST(TiffDecoder, SixteenBitSamplesAreRoundedToEight) {
    // Each value with its expected byte, v × 255 / 65535 rounded. 0x0080 and 0x0081 sit either
    // side of half a step; 0x01FF gives 2 and 0x8100 gives 128, where dropping the low byte would
    // give 1 and 129.
    const struct { std::uint16_t value; std::uint32_t eight; } cases[] = {
        {0x0000, 0}, {0x0080, 0}, {0x0081, 1}, {0x01FF, 2}, {0x8100, 128}, {0xFF7F, 255}, {0xFFFF, 255},
    };
    // Both the grey route and the colour route must round the same way.
    for (const int photometric : {PHOTOMETRIC_MINISBLACK, PHOTOMETRIC_RGB}) {
        TiffRecipe recipe;
        recipe.photometric = photometric;
        recipe.samplesPerPixel = photometric == PHOTOMETRIC_RGB ? 3 : 1;
        recipe.bitsPerSample = 16;
        // One pixel per table entry, on a single row.
        recipe.width = static_cast<int>(std::size(cases));
        recipe.height = 1;
        const Bitmap bitmap = decodeTiff(testing::makeTiff(recipe, [&](int, int, Samples& row) {
            for (int x = 0; x < recipe.width; ++x)
                for (int ch = 0; ch < recipe.samplesPerPixel; ++ch) row[static_cast<std::size_t>(x * recipe.samplesPerPixel + ch)] = cases[x].value;
        }));
        // Only the lowest byte of each pixel is checked.
        for (int x = 0; x < recipe.width; ++x)
            EXPECT_EQ(bitmap.pixel(x, 0) & 0xff, cases[x].eight) << std::hex << cases[x].value << " photometric " << photometric;
    }
}

// A multi-page file shows its first page; the stored orientation is not applied.
TEST(TiffDecoder, FirstPageAsStored) {
    // With bottom-left and bottom-right orientation, an applied orientation would move the rows,
    // so a plain match shows the tag is ignored.
    for (const int orientation : {ORIENTATION_TOPLEFT, ORIENTATION_BOTLEFT, ORIENTATION_BOTRIGHT}) {
        TiffRecipe recipe;
        recipe.width = kW;
        recipe.height = kH;
        // Each page adds page × 100 to its samples, so a match with the page-free expectation
        // below can only come from the first page.
        recipe.pages = 3;
        recipe.orientation = orientation;
        recipe.compression = COMPRESSION_LZW;
        const Bitmap bitmap = decodeTiff(testing::makeTiff(recipe, [&](int page, int y, Samples& row) {
            for (int x = 0; x < recipe.width; ++x)
                for (int ch = 0; ch < 3; ++ch) row[static_cast<std::size_t>(x * 3 + ch)] = static_cast<std::uint16_t>((x * 6 + y * 11 + ch + page * 100) % 256);
        }));
        EXPECT_TRUE(testing::pixelsMatch(
            bitmap, [](int x, int y) {
                // This is the writer's formula with page set to 0.
                auto v = [&](int ch) { return static_cast<std::uint32_t>((x * 6 + y * 11 + ch) % 256); };
                return v(0) << 16 | v(1) << 8 | v(2);
            }, 0)) << "orientation " << orientation;
    }
}

// A tile far taller than the picture: only the picture's rows of it are kept
// beside libtiff's tile buffer, and the rows come out right.
TEST(TiffDecoder, TileTallerThanThePictureKeepsOnlyThePicturesRows) {
    // The picture is 3 rows of 37 pixels, stored in a single 512 × 512 tile.
    TiffRecipe recipe;
    recipe.width = kW;
    recipe.height = 3;
    recipe.tileSize = 512;
    const std::vector<std::uint8_t> file = testing::makeTiff(recipe, [&](int, int y, Samples& row) {
        for (int x = 0; x < kW; ++x)
            for (int ch = 0; ch < 3; ++ch) row[static_cast<std::size_t>(x * 3 + ch)] = sampleAt(x, y, ch, 8);
    });
    // 3 bytes per pixel: a 111-byte row and a 786432-byte tile.
    const std::uint64_t rowBytes = 3ull * kW, tileBytes = 3ull * 512 * 512;
    // The header's memory estimate is the bitmap, one whole tile and three picture rows, 786432 +
    // 333 bytes beyond the bitmap, not a bitmap as tall as the tile.
    EXPECT_EQ(readTiffHeader(file).decodeBytes, bitmapBytes(kW, 3, PixelFormat::Rgb24) + tileBytes + rowBytes * 3);
    const Bitmap bitmap = decodeTiff(file);
    EXPECT_TRUE(testing::pixelsMatch(bitmap, [&](int x, int y) {
        auto v = [&](int ch) { return static_cast<std::uint32_t>(sampleAt(x, y, ch, 8)); };
        return v(0) << 16 | v(1) << 8 | v(2);
    }, 0));
}

// Decodes `file` row by row into a bitmap of its own, as the window's
// decoding does.
Bitmap decodeRows(const std::vector<std::uint8_t>& file, DecodeProgress& progress) {
    // The header is read first because it gives the size and format the rows are written into.
    const PictureHeader header = readTiffHeader(file);
    Bitmap bitmap(header.width, header.height, header.format, Population::Later);
    // The target is the first scan line, the stride between lines and the bitmap's pages; progress
    // records how many rows are ready.
    decodeTiffRows(file, RowTarget{bitmap.scanLine(0), bitmap.bytesPerLine(), bitmap.pages()}, progress);
    return bitmap;
}

// Size and format are compared first, so pixels are read only when both bitmaps have the same
// shape; the first differing pixel ends the comparison.
bool samePixels(const Bitmap& a, const Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height() || a.format() != b.format()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

// Every way of reading a page in order: strips and tiles, each route of
// its samples, libtiff's conversion in several bands.
TEST(TiffDecoder, RowsDecodedInOrderAreTheWholeDecodesRows) {
    // These cases cover strips, tiles, 16-bit samples, alpha, CMYK, a palette in 150-row bands and
    // CCITT fax.
    const Case cases[] = {
        {"rgb, strips", Content::Rgb, 8, COMPRESSION_NONE},
        {"rgb, tiles, lzw", Content::Rgb, 8, COMPRESSION_LZW, 16},
        {"grey 16, deflate", Content::Grey, 16, COMPRESSION_ADOBE_DEFLATE},
        {"grey and alpha, tiles", Content::GreyAlpha, 8, COMPRESSION_NONE, 16},
        {"cmyk", Content::Cmyk, 8, COMPRESSION_LZW},
        {"palette, converted by libtiff in bands", Content::Palette, 4, COMPRESSION_NONE, 0, false, 150},
        {"bilevel, ccitt", Content::Bilevel, 1, COMPRESSION_CCITTFAX4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TiffRecipe recipe = recipeFor(c);
        const std::vector<std::uint8_t> file =
            testing::makeTiff(recipe, [&](int, int y, Samples& samples) {
                for (int x = 0; x < recipe.width; ++x) {
                    const Samples p = pixelOf(c, recipe, x, y);
                    std::copy(p.begin(), p.end(), samples.begin() + x * recipe.samplesPerPixel);
                }
            });
        // Every one of these files must say it can be read in row order before the row route is
        // tried.
        EXPECT_TRUE(readTiffHeader(file).rowsInOrder);
        DecodeProgress progress;
        const Bitmap rows = decodeRows(file, progress);
        // A finished row decode reports every row of the picture as ready.
        EXPECT_EQ(progress.rowsReady(), c.height);
        // The row route and the whole decode must agree pixel for pixel.
        EXPECT_TRUE(samePixels(rows, decodeTiff(file)));
    }
}

// An 80-row picture: an uncompressed copy for abandoning, and an LZW copy whose codes are damaged.
TEST(TiffDecoder, RowsInOrderStopAtADamagedStripOrWhenAbandoned) {
    TiffRecipe recipe;
    recipe.width = kW;
    recipe.height = 80;
    const std::vector<std::uint8_t> good = testing::makeTiff(recipe);
    {
        SCOPED_TRACE("a damaged strip: the rows before it, then the error");
        TiffRecipe lzw = recipe;
        lzw.compression = COMPRESSION_LZW;
        // The 0xff bytes overwrite the span from half to six tenths of the file.
        std::vector<std::uint8_t> damaged = testing::makeTiff(lzw);
        // The strips come first, the directory after them: the middle of
        // the file is a strip's codes.
        std::fill(damaged.begin() + static_cast<long>(damaged.size() / 2),
                  damaged.begin() + static_cast<long>(damaged.size() * 6 / 10), std::uint8_t{0xff});
        DecodeProgress progress;
        EXPECT_THROW(decodeRows(damaged, progress), ETiffError);
        // Rows before the damaged strip have been delivered, but not all 80.
        EXPECT_GT(progress.rowsReady(), 0);
        EXPECT_LT(progress.rowsReady(), 80);
        // The whole decode fails with the same error type, not a partial picture.
        EXPECT_THROW(decodeTiff(damaged), ETiffError) << "as the whole decoding says";
    }
    {
        SCOPED_TRACE("abandoned");
        DecodeProgress progress;
        // Abandoning before the call starts means no row is delivered and the call throws
        // DecodeAbandoned instead of returning.
        progress.abandon();
        EXPECT_THROW(decodeRows(good, progress), DecodeAbandoned);
        EXPECT_EQ(progress.rowsReady(), 0);
    }
}

}  // namespace
}  // namespace tolvara
