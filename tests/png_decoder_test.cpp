// PNG pictures of every colour type and depth, decoded to the bitmap the
// painter shows: sizes, formats, each pixel against an independent reckoning.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/errors.h"
#include "picture/decode_abandoned.h"
#include "picture/png_decoder_p.h"
#include "support/pixel_check.h"
#include "support/png_writer.h"

namespace tolvara {
namespace {

using testing::PngColor;
using testing::PngRecipe;
using Samples = std::vector<std::uint16_t>;

// Odd sizes: the interlace passes and the packing of small depths both have edges.
constexpr int kW = 13, kH = 7;

// A sample of pixel (x, y), channel c, spread over the whole range of `bits`,
// extremes included; alpha runs through transparent, half and opaque.
std::uint16_t sampleAt(int x, int y, int c, int bits) {
    // The largest sample `bits` bits can hold: 1 for 1 bit, 255 for 8, 65535 for 16; computing it
    // in 32 bits keeps 1 << 16 in range.
    const std::uint32_t max = (1u << bits) - 1;
    // The coordinates and channel are mixed, multiplied with unsigned wrap-around, shifted and
    // reduced modulo max + 1, so the sample always fits in `bits` bits. The same arguments always
    // give the same sample, which lets the expectation recompute what the writer was given.
    return static_cast<std::uint16_t>((static_cast<std::uint32_t>(x * 7 + y * 13 + c * 29) * 2654435761u >> 7) % (max + 1));
}

// One colour type at one bit depth, as the recipe takes them.
struct ColourCase {
    PngColor color;
    int bits;
};

std::string caseName(const ColourCase& c, bool interlaced) {
    // Indexed by the integer value of the colour, so the order here must follow PngColor's
    // enumerators.
    const char* names[] = {"grey", "grey+alpha", "palette", "rgb", "rgba"};
    return std::string(names[static_cast<int>(c.color)]) + "/" + std::to_string(c.bits) + (interlaced ? "/interlaced" : "");
}

// A palette whose entries are all different colours, a few of them translucent.
std::vector<std::array<std::uint8_t, 4>> paletteFor(int bits) {
    std::vector<std::array<std::uint8_t, 4>> palette;
    // One entry for each index a `bits`-deep palette can hold: 2, 4, 16 or 256. Channels wrap
    // through the uint8_t cast, and alpha is i * 7 % 256 only where i % 3 == 1, for example 28 at
    // i = 4.
    for (int i = 0; i < (1 << bits); ++i)
        palette.push_back({static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(255 - i * 11),
                           static_cast<std::uint8_t>(i * 5 + 3), static_cast<std::uint8_t>(i % 3 == 1 ? i * 7 % 256 : 255)});
    return palette;
}

// Each case is written both plain and interlaced, and the header and the decoded bitmap are
// checked against it.
TEST(PngDecoder, EveryColourTypeAndDepthDecodesToItsPixels) {
    const ColourCase cases[] = {
        {PngColor::Grey, 1}, {PngColor::Grey, 2}, {PngColor::Grey, 4}, {PngColor::Grey, 8}, {PngColor::Grey, 16},
        {PngColor::GreyAlpha, 8}, {PngColor::GreyAlpha, 16},
        {PngColor::Palette, 1}, {PngColor::Palette, 2}, {PngColor::Palette, 4}, {PngColor::Palette, 8},
        {PngColor::Rgb, 8}, {PngColor::Rgb, 16}, {PngColor::Rgba, 8}, {PngColor::Rgba, 16},
    };
    for (const ColourCase& c : cases) {
        for (const bool interlaced : {false, true}) {
            SCOPED_TRACE(caseName(c, interlaced));
            PngRecipe recipe;
            recipe.width = kW;
            recipe.height = kH;
            recipe.color = c.color;
            recipe.bitDepth = c.bits;
            recipe.interlaced = interlaced;
            // For a palette the sample is an index spread over 0 to 2^bits - 1, exactly the
            // palette's size, so recipe.palette[s[0]] below stays inside it.
            if (c.color == PngColor::Palette) recipe.palette = paletteFor(c.bits);
            const int channels = testing::pngChannels(c.color);
            // One function of (x, y) feeds both the writer and the expectation, so the two cannot
            // drift apart.
            auto pixel = [&](int x, int y) {
                Samples s;
                for (int ch = 0; ch < channels; ++ch) s.push_back(sampleAt(x, y, ch, c.bits));
                return s;
            };
            const std::vector<std::uint8_t> file = testing::makePngOfPixels(recipe, pixel);

            const bool grey = c.color == PngColor::Grey || c.color == PngColor::GreyAlpha;
            const PictureHeader header = readPngHeader(file);
            EXPECT_EQ(header.width, kW);
            EXPECT_EQ(header.height, kH);
            // Only the grey types decode to Grey8; palette, RGB and RGBA all give Rgb24, and no
            // format keeps alpha.
            EXPECT_EQ(header.format, grey ? PixelFormat::Grey8 : PixelFormat::Rgb24);

            const Bitmap bitmap = decodePng(file);
            ASSERT_EQ(bitmap.width(), kW);
            ASSERT_EQ(bitmap.height(), kH);
            EXPECT_EQ(bitmap.format(), header.format);
            // Each sample is brought to eight bits by toEightBits, and any alpha is then
            // composited over white by overWhite.
            auto expected = [&](int x, int y) -> std::uint32_t {
                const Samples s = pixel(x, y);
                auto eight = [&](int ch) { return testing::toEightBits(s[static_cast<std::size_t>(ch)], c.bits); };
                switch (c.color) {
                    case PngColor::Grey: return testing::greyColour(eight(0));
                    case PngColor::GreyAlpha: return testing::greyColour(testing::overWhite(eight(0), eight(1)));
                    case PngColor::Palette: {
                        // The palette is indexed by the raw sample, not a scaled one, and the
                        // entry's own alpha is applied to each of its channels.
                        const auto& e = recipe.palette[s[0]];
                        return testing::overWhite(e[0], e[3]) << 16 | testing::overWhite(e[1], e[3]) << 8 |
                               testing::overWhite(e[2], e[3]);
                    }
                    case PngColor::Rgb: return eight(0) << 16 | eight(1) << 8 | eight(2);
                    case PngColor::Rgba:
                        return testing::overWhite(eight(0), eight(3)) << 16 | testing::overWhite(eight(1), eight(3)) << 8 |
                               testing::overWhite(eight(2), eight(3));
                }
                // Reached only for a colour outside the switch.
                return 0;
            };
            // Alpha and 16 bits are each rounded once on the way: one step either side.
            EXPECT_TRUE(testing::pixelsMatch(bitmap, expected, c.color == PngColor::Rgba || c.color == PngColor::GreyAlpha ? 1 : 0));
        }
    }
}

// Sixteen bits become eight by rounding, not by dropping the low byte.
TEST(PngDecoder, SixteenBitSamplesAreRoundedToEight) {
    // value / 257 to nearest. Keeping the high byte would give 1 for 0x01FF
    // (1.99) and 129 for 0x8100 (128.498).
    const struct { std::uint16_t value; std::uint32_t eight; } cases[] = {
        {0x0000, 0}, {0x0080, 0}, {0x0081, 1}, {0x01FF, 2}, {0x8100, 128}, {0xFF7F, 255}, {0xFFFF, 255},
    };
    PngRecipe recipe;
    recipe.color = PngColor::Grey;
    recipe.bitDepth = 16;
    // One pixel per case in a single grey row, so pixel x carries cases[x].value.
    recipe.width = static_cast<int>(std::size(cases));
    recipe.height = 1;
    const Bitmap bitmap = decodePng(testing::makePngOfPixels(recipe, [&](int x, int) { return Samples{cases[x].value}; }));
    for (int x = 0; x < recipe.width; ++x)
        EXPECT_EQ(bitmap.pixel(x, 0) & 0xff, cases[x].eight) << std::hex << cases[x].value;
}

// A tRNS colour key makes one grey or one colour transparent: white.
TEST(PngDecoder, TransparentColourKeyShowsWhite) {
    // The key always has three samples because transparentKey takes three; the grey case uses only
    // the first. The RGB `other` differs from the key only in blue, by one, so a match must take
    // all three samples.
    const struct { PngColor color; Samples key; Samples other; std::uint32_t otherColour; } cases[] = {
        {PngColor::Grey, {40, 0, 0}, {90}, testing::greyColour(90)},
        {PngColor::Rgb, {10, 20, 30}, {10, 20, 31}, 0x0a141f},
    };
    for (const auto& c : cases) {
        PngRecipe recipe;
        recipe.color = c.color;
        recipe.width = 2;
        recipe.height = 1;
        recipe.transparentKey = std::array<std::uint16_t, 3>{c.key[0], c.key[1], c.key[2]};
        const Bitmap bitmap = decodePng(testing::makePngOfPixels(recipe, [&](int x, int) {
            // Pixel 0 is the key cut to the colour type's channel count, one for grey and three
            // for RGB; pixel 1 is the other colour.
            return x == 0 ? Samples(c.key.begin(), c.key.begin() + testing::pngChannels(c.color)) : c.other;
        }));
        EXPECT_EQ(bitmap.format(), c.color == PngColor::Grey ? PixelFormat::Grey8 : PixelFormat::Rgb24);
        // The keyed pixel becomes white, and every pixel reads back with its top byte set.
        EXPECT_EQ(bitmap.pixel(0, 0), 0xffffffffu);
        EXPECT_EQ(bitmap.pixel(1, 0), 0xff000000u | c.otherColour);
    }
}

TEST(PngDecoder, RefusalsCarryLibpngsMessage) {
    PngRecipe recipe;
    const std::vector<std::uint8_t> good = testing::makePng(recipe);
    std::vector<std::uint8_t> badSignature = good;
    // A changed signature byte must be refused before any chunk is read.
    badSignature[1] = 'Q';
    const struct { const char* name; std::vector<std::uint8_t> bytes; } cases[] = {
        {"bad signature", badSignature},
        {"cut in the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            readPngHeader(c.bytes);
            ADD_FAILURE() << "accepted";
        } catch (const EPngError& e) {
            // rfind(prefix, 0) returning 0 means the message starts with the prefix; the next
            // check demands some text after it.
            EXPECT_EQ(std::string(e.what()).rfind("Erreur PNG : ", 0), 0u) << e.what();
            EXPECT_GT(std::string(e.what()).size(), std::string("Erreur PNG : ").size());
        }
        // The whole decoding must refuse the same bytes with the same exception type.
        EXPECT_THROW(decodePng(c.bytes), EPngError);
    }
}

// Decodes `file` row by row into a bitmap of its own, as the window's
// decoding does; gives the bitmap, and the rows published in `progress`.
Bitmap decodeRows(const std::vector<std::uint8_t>& file, DecodeProgress& progress) {
    // The header is read first so the bitmap has the file's size and format before decodePngRows
    // writes any row into it.
    const PictureHeader header = readPngHeader(file);
    Bitmap bitmap(header.width, header.height, header.format, Population::Later);
    decodePngRows(file, RowTarget{bitmap.scanLine(0), bitmap.bytesPerLine(), bitmap.pages()}, progress);
    return bitmap;
}

bool samePixels(const Bitmap& a, const Bitmap& b) {
    // Any difference in size or format returns early, so pixel() is only ever called at
    // coordinates both bitmaps hold.
    if (a.width() != b.width() || a.height() != b.height() || a.format() != b.format()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

// Rows in order, for a picture sent in one pass: the whole decoding's
// pixels, every colour type, several bands of rows and a last one cut short.
TEST(PngDecoder, RowsDecodedInOrderAreTheWholeDecodesRows) {
    // Depths that pack (1), that widen (16), alpha and a palette, each of which changes how a row
    // is expanded.
    const ColourCase cases[] = {{PngColor::Grey, 1},  {PngColor::Grey, 16},     {PngColor::GreyAlpha, 8},
                                {PngColor::Palette, 4}, {PngColor::Rgb, 8},    {PngColor::Rgb, 16},
                                {PngColor::Rgba, 8},    {PngColor::Rgba, 16}};
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(caseName(c, false));
        PngRecipe recipe;
        recipe.width = kW;
        recipe.height = 37;
        recipe.color = c.color;
        recipe.bitDepth = c.bits;
        if (c.color == PngColor::Palette) recipe.palette = paletteFor(c.bits);
        const std::vector<std::uint8_t> file = testing::makePng(recipe);
        EXPECT_TRUE(readPngHeader(file).rowsInOrder);
        DecodeProgress progress;
        const Bitmap rows = decodeRows(file, progress);
        // Every one of the 37 rows is published.
        EXPECT_EQ(progress.rowsReady(), 37);
        EXPECT_TRUE(samePixels(rows, decodePng(file)));
    }
}

TEST(PngDecoder, RowsInOrderAreRefusedOrStoppedWhereTheyCannotBeGiven) {
    PngRecipe recipe;
    recipe.width = kW;
    recipe.height = 40;
    const std::vector<std::uint8_t> good = testing::makePng(recipe);
    {
        SCOPED_TRACE("interlaced: its rows come pass by pass");
        // `good` was already made from the recipe, so turning interlace on here leaves it plain.
        recipe.interlaced = true;
        const std::vector<std::uint8_t> interlaced = testing::makePng(recipe);
        EXPECT_FALSE(readPngHeader(interlaced).rowsInOrder);
        DecodeProgress progress;
        EXPECT_THROW(decodeRows(interlaced, progress), EPngError);
        // The interlaced file is refused before any row is published.
        EXPECT_EQ(progress.rowsReady(), 0);
    }
    {
        SCOPED_TRACE("damaged after its last row: every row given, then the error");
        const std::vector<std::uint8_t> noEnd(good.begin(), good.end() - 12);  // IEND cut off
        DecodeProgress progress;
        EXPECT_THROW(decodeRows(noEnd, progress), EPngError);
        // The rows all come before the missing end, so all 40 are published even though the call
        // throws.
        EXPECT_EQ(progress.rowsReady(), 40);
        EXPECT_THROW(decodePng(noEnd), EPngError) << "as the whole decoding says";
    }
    {
        SCOPED_TRACE("abandoned");
        DecodeProgress progress;
        // Abandoned before decoding begins: the call throws DecodeAbandoned and no row is
        // published.
        progress.abandon();
        EXPECT_THROW(decodeRows(good, progress), DecodeAbandoned);
        EXPECT_EQ(progress.rowsReady(), 0);
    }
}

}  // namespace
}  // namespace tolvara
