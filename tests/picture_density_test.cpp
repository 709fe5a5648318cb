// The density PNG and TIFF files declare, as whole dots per inch: each unit,
// the halves that go to even, and every way a file can say nothing.
#include <gtest/gtest.h>

#include <tiffio.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/bad_pictures.h"
#include "support/picture_readers.h"
#include "support/png_writer.h"
#include "support/tiff_writer.h"

namespace tolvara {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(PngDensity, PixelsPerMetreRoundedToDotsPerInch) {
    const struct { const char* name; bool phys; int unit; std::uint32_t x, y; int dpi; } cases[] = {
        {"no pHYs", false, 1, 0, 0, 300},
        {"aspect ratio only", true, 0, 3780, 3780, 300},
        {"zero", true, 1, 0, 3780, 300},
        {"3780 per metre", true, 1, 3780, 3780, 96},      // 96.012
        {"11811 per metre", true, 1, 11811, 11811, 300},  // 299.9994
        {"horizontal only counts", true, 1, 3780, 11811, 96},
        {"half up to even", true, 1, 2500, 2500, 64},     // 63.5
        {"half down to even", true, 1, 7500, 7500, 190},  // 190.5
        {"just under a half", true, 1, 2499, 2499, 63},   // 63.4746
        {"one per metre", true, 1, 1, 1, 300},            // 0.0254: rounds to 0, which says nothing
        {"2^31 - 1 per metre", true, 1, 0x7fffffff, 0x7fffffff, 54546085},  // 54546084.6338
        {"largest 32-bit value", true, 1, 0xffffffff, 0xffffffff, 109092169},  // 109092169.293
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::PngRecipe recipe;
        recipe.phys = c.phys;
        recipe.physUnit = c.unit;
        recipe.xPixelsPerUnit = c.x;
        recipe.yPixelsPerUnit = c.y;
        EXPECT_EQ(testing::pngDensityDpi(testing::makePng(recipe)), c.dpi);
    }
}

// A file libpng stops reading before the pHYs chunk, or one whose pHYs chunk
// is damaged, says nothing; one damaged after it still says its density.
TEST(PngDensity, DamagedFilesSayWhatWasReadBeforeTheDamage) {
    testing::PngRecipe recipe;
    recipe.phys = true;
    recipe.xPixelsPerUnit = recipe.yPixelsPerUnit = 3780;
    const Bytes good = testing::makePng(recipe);
    // The chunks in order: signature (8), IHDR (25), pHYs (21), then IDAT.
    const std::size_t phys = 8 + 25;
    ASSERT_EQ(std::string(good.begin() + phys + 4, good.begin() + phys + 8), "pHYs");
    Bytes badPhysCrc = good;
    badPhysCrc[phys + 20] ^= 0xff;
    Bytes badIdatCrc = good;
    badIdatCrc[phys + 21 + 4 + 4] ^= 0xff;  // the first byte of the IDAT data
    const struct { const char* name; Bytes bytes; int dpi; } cases[] = {
        {"empty", {}, 300},
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, 300},
        {"cut inside pHYs", Bytes(good.begin(), good.begin() + phys + 12), 300},
        {"bad pHYs CRC", badPhysCrc, 300},
        {"cut after pHYs", Bytes(good.begin(), good.begin() + phys + 21), 96},
        {"bad IDAT CRC", badIdatCrc, 96},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(testing::pngDensityDpi(c.bytes), c.dpi);
    }
}

TEST(TiffDensity, XResolutionInItsUnitRoundedToDotsPerInch) {
    const struct { const char* name; bool resolution; int unit; float x; int dpi; } cases[] = {
        {"no resolution", false, 2, 0, 300},
        {"inch", true, RESUNIT_INCH, 600, 600},
        {"inch, half down to even", true, RESUNIT_INCH, 72.5f, 72},
        {"inch, half up to even", true, RESUNIT_INCH, 73.5f, 74},
        {"inch, fraction", true, RESUNIT_INCH, 299.75f, 300},
        {"centimetre", true, RESUNIT_CENTIMETER, 118.11f, 300},  // 299.9994
        {"centimetre, half up to even", true, RESUNIT_CENTIMETER, 25, 64},    // 63.5
        {"centimetre, half down to even", true, RESUNIT_CENTIMETER, 75, 190}, // 190.5
        {"no absolute unit", true, RESUNIT_NONE, 600, 300},
        // Without the tag the unit is the format's default, inch.
        {"unit tag absent", true, 0, 100, 100},
        {"unit tag absent, half to even", true, 0, 72.5f, 72},
        {"unit tag absent, zero", true, 0, 0, 300},
        {"zero", true, RESUNIT_INCH, 0, 300},
        {"beyond 32 bits", true, RESUNIT_CENTIMETER, 4.0e9f, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TiffRecipe recipe;
        recipe.resolution = c.resolution;
        recipe.resolutionUnit = c.unit;
        recipe.xResolution = c.x;
        EXPECT_EQ(testing::tiffDensityDpi(testing::makeTiff(recipe)), c.dpi);
    }
}

// libtiff drops a unit the format does not define: the resolution then
// counts in the default unit, as without the tag.
TEST(TiffDensity, AnUndefinedUnitCountsAsAbsent) {
    testing::TiffRecipe recipe;
    recipe.resolution = true;
    recipe.xResolution = 100;
    Bytes tiff = testing::makeTiff(recipe);
    const std::size_t unit = testing::tiffEntryValueOffset(tiff, TIFFTAG_RESOLUTIONUNIT);
    tiff[unit] = RESUNIT_CENTIMETER;
    ASSERT_EQ(testing::tiffDensityDpi(tiff), 254);
    tiff[unit] = 4;
    EXPECT_EQ(testing::tiffDensityDpi(tiff), 100);
}

// Only the first page counts; a file libtiff cannot open says nothing.
TEST(TiffDensity, FirstPageOnlyAndUnreadableFilesSayNothing) {
    testing::TiffRecipe recipe;
    recipe.pages = 2;
    recipe.resolution = true;
    recipe.xResolution = 150;
    EXPECT_EQ(testing::tiffDensityDpi(testing::makeTiff(recipe)), 150);

    const Bytes good = testing::makeTiff(recipe);
    EXPECT_EQ(testing::tiffDensityDpi(Bytes{}), 300);
    EXPECT_EQ(testing::tiffDensityDpi(Bytes(good.begin(), good.begin() + 8)), 300);
    EXPECT_EQ(testing::tiffDensityDpi(Bytes{'I', 'I', 42, 0, 0xff, 0xff, 0xff, 0x7f}), 300);
}

}  // namespace
}  // namespace tolvara
