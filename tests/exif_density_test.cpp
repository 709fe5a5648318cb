// The density and orientation a JPEG file states in its EXIF block: the
// density counts where the JFIF header says none, each unit by the TIFF
// rule; the block is found among the segments ahead of the frame only, and a
// damaged one says nothing.
#include <gtest/gtest.h>

#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "picture/exif_block_p.h"
#include "picture/exif_p.h"
#include "picture/picture.h"
#include "support/exif_writer.h"
#include "support/jpeg_writer.h"
#include "support/picture_readers.h"

namespace tolvara {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::ExifRecipe;
using testing::JpegRecipe;

ExifRecipe exifDensity(std::uint32_t numerator, std::uint32_t denominator, std::optional<std::uint16_t> unit) {
    ExifRecipe exif;
    exif.xNumerator = numerator;
    exif.xDenominator = denominator;
    exif.resolutionUnit = unit;
    return exif;
}

// A small JPEG without a JFIF header (as cameras write them) carrying `exif`.
JpegRecipe withExif(const ExifRecipe& exif) {
    JpegRecipe recipe;
    recipe.jfif = false;
    recipe.app1 = testing::makeExifApp1(exif);
    return recipe;
}

// The density the picture states once loaded from a file, 300 when none:
// the file read as the window opens it.
int loadedDensity(const Bytes& jpeg) {
    testing::TempDir dir;
    testing::writeFile(dir.file("p.jpg"), jpeg);
    Picture picture;
    return picture.loadFromFile(dir.file("p.jpg")).statedDensityDpi.value_or(300);
}

TEST(ExifDensity, XResolutionInItsUnitWhereJfifSaysNothing) {
    const struct {
        const char* name;
        bool jfif;
        int jfifUnit, jfifDensity;
        ExifRecipe exif;
        int dpi;
    } cases[] = {
        {"inch", false, 0, 0, exifDensity(500, 1, RESUNIT_INCH), 500},
        {"centimetre: 196.85 x 2.54", false, 0, 0, exifDensity(19685, 100, RESUNIT_CENTIMETER), 500},
        {"unit absent: inch", false, 0, 0, exifDensity(500, 1, std::nullopt), 500},
        {"unit 1 names no length", false, 0, 0, exifDensity(500, 1, RESUNIT_NONE), 300},
        {"unit 4 is no unit", false, 0, 0, exifDensity(500, 1, 4), 300},
        {"a fraction, half down to even", false, 0, 0, exifDensity(145, 2, RESUNIT_INCH), 72},  // 72.5
        {"centimetre, half up to even", false, 0, 0, exifDensity(25, 1, RESUNIT_CENTIMETER), 64},  // 63.5
        {"zero", false, 0, 0, exifDensity(0, 1, RESUNIT_INCH), 300},
        {"zero denominator", false, 0, 0, exifDensity(500, 0, RESUNIT_INCH), 300},
        {"no resolution", false, 0, 0, ExifRecipe{}, 300},
        {"JFIF 72 dpi wins", true, 1, 72, exifDensity(500, 1, RESUNIT_INCH), 72},
        {"JFIF in dots per centimetre wins", true, 2, 59, exifDensity(500, 1, RESUNIT_INCH), 150},
        {"JFIF unit 0: EXIF", true, 0, 72, exifDensity(500, 1, RESUNIT_INCH), 500},
        {"JFIF density 0: EXIF", true, 1, 0, exifDensity(500, 1, RESUNIT_INCH), 500},
        {"JFIF unit 0, EXIF unit 1: neither", true, 0, 72, exifDensity(500, 1, RESUNIT_NONE), 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JpegRecipe recipe = withExif(c.exif);
        recipe.jfif = c.jfif;
        recipe.densityUnit = c.jfifUnit;
        recipe.xDensity = c.jfifDensity;
        const Bytes jpeg = testing::makeJpeg(recipe);
        EXPECT_EQ(testing::jpegDensityDpi(jpeg), c.dpi);
        EXPECT_EQ(loadedDensity(jpeg), c.dpi);
    }
}

// The same tags whichever way the block is written: either byte order, with
// or without the tags of image data (libtiff then reads IFD0 as a
// picture's directory too), with or without a camera's other tags.
TEST(ExifDensity, EveryLayoutOfTheBlockReadsAlike) {
    for (const bool bigEndian : {false, true})
        for (const bool imageTags : {false, true})
            for (const bool cameraTags : {false, true}) {
                SCOPED_TRACE(std::string(bigEndian ? "MM" : "II") + (imageTags ? ", image tags" : "") +
                             (cameraTags ? ", camera tags" : ""));
                ExifRecipe exif = exifDensity(19685, 100, RESUNIT_CENTIMETER);
                exif.orientation = 6;
                exif.bigEndian = bigEndian;
                exif.imageTags = imageTags;
                exif.cameraTags = cameraTags;
                const ExifFacts facts = readExifFacts(testing::makeExifTiff(exif));
                EXPECT_EQ(facts.densityDpi, 500);
                EXPECT_EQ(facts.orientation, 6);
            }
}

TEST(ExifOrientation, EachValueOrAsStored) {
    const struct { const char* name; std::optional<std::uint16_t> stored; bool wrongTypes; int orientation; } cases[] = {
        {"absent", std::nullopt, false, 1},
        {"1", 1, false, 1},
        {"3", 3, false, 3},
        {"5", 5, false, 5},
        {"8", 8, false, 8},
        {"0 is none", 0, false, 1},
        {"9 is none", 9, false, 1},
        {"stored as a LONG", 6, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExifRecipe exif = exifDensity(500, 1, RESUNIT_INCH);
        exif.orientation = c.stored;
        exif.wrongTypes = c.wrongTypes;
        const Bytes jpeg = testing::makeJpeg(withExif(exif));
        EXPECT_EQ(testing::jpegFacts(jpeg).orientation, c.orientation);
        testing::TempDir dir;
        testing::writeFile(dir.file("p.jpg"), jpeg);
        EXPECT_EQ(Picture().loadFromFile(dir.file("p.jpg")).orientation, c.orientation);
    }
}

// The bytes of `jpeg` with `segment` (marker and data) inserted at `at`.
Bytes inserted(const Bytes& jpeg, std::size_t at, std::uint8_t marker, const Bytes& data) {
    const std::size_t length = data.size() + 2;
    Bytes segment{0xFF, marker, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
    segment.insert(segment.end(), data.begin(), data.end());
    Bytes out(jpeg.begin(), jpeg.begin() + static_cast<long>(at));
    out.insert(out.end(), segment.begin(), segment.end());
    out.insert(out.end(), jpeg.begin() + static_cast<long>(at), jpeg.end());
    return out;
}

// Where the first marker `marker` of `jpeg` starts.
std::size_t markerAt(const Bytes& jpeg, std::uint8_t marker) {
    for (std::size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == marker) return i;
    ADD_FAILURE() << "no marker " << int{marker};
    return 2;
}

TEST(ExifBlock, FoundAmongTheSegmentsAheadOfTheFrameOnly) {
    JpegRecipe plain;
    plain.jfif = false;
    const Bytes base = testing::makeJpeg(plain);
    const Bytes app1 = testing::makeExifApp1(exifDensity(500, 1, RESUNIT_INCH));
    const Bytes xmp = [] {
        const std::string text = "http://ns.adobe.com/xap/1.0/";
        Bytes b(text.begin(), text.end());
        b.push_back(0);
        b.resize(200, ' ');
        return b;
    }();
    const std::size_t frame = markerAt(base, 0xC0);
    const std::size_t scan = markerAt(base, 0xDA);
    Bytes filled = inserted(base, 2, 0xE1, app1);
    filled.insert(filled.begin() + 2, {0xFF, 0xFF, 0xFF});  // fill bytes before a marker
    Bytes farAway = inserted(base, 2, 0xE1, app1);
    for (int i = 0; i < 17; ++i) farAway = inserted(farAway, 2, 0xE2, Bytes(65000, 0x55));  // past the first MiB
    Bytes cutShort = inserted(base, 2, 0xE1, app1);
    cutShort.resize(2 + 4 + 20);
    const struct { const char* name; Bytes bytes; int dpi; } cases[] = {
        {"first segment", inserted(base, 2, 0xE1, app1), 500},
        {"after a comment and an XMP APP1", inserted(inserted(inserted(base, 2, 0xE1, app1), 2, 0xE1, xmp), 2, 0xFE, {'h', 'i'}), 500},
        {"after the quantization tables", inserted(base, frame, 0xE1, app1), 500},
        {"after fill bytes", filled, 500},
        {"after the frame", inserted(base, markerAt(base, 0xC4), 0xE1, app1), 300},
        {"after the scan's start", inserted(base, scan + 2, 0xE1, app1), 300},
        {"beyond the first MiB", farAway, 300},
        {"APP1 cut short", cutShort, 300},
        {"APP1 with the identifier alone", inserted(base, 2, 0xE1, Bytes(app1.begin(), app1.begin() + 6)), 300},
        {"APP1 without the identifier", inserted(base, 2, 0xE1, Bytes(app1.begin() + 6, app1.end())), 300},
        {"APP2 with an EXIF identifier", inserted(base, 2, 0xE2, app1), 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(testing::jpegDensityDpi(c.bytes), c.dpi);
    }
}

// Damage anywhere in the block says nothing, or what the intact tags say;
// never a crash (the sanitizers watch) nor an error.
TEST(ExifBlock, DamagedBlocksSayNothing) {
    ExifRecipe exif = exifDensity(500, 1, RESUNIT_INCH);
    exif.orientation = 6;
    const Bytes good = testing::makeExifTiff(exif);
    ASSERT_EQ(readExifFacts(good).densityDpi, 500);
    Bytes badIfd = good;
    badIfd[4] = 0xF0;  // IFD0 beyond the block
    Bytes badValue = good;
    // Every entry's value offset pointed past the end.
    const std::size_t entries = good[8];
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t at = 10 + 12 * i + 8;
        badValue[at] = 0xFF;
        badValue[at + 1] = 0xFF;
    }
    Bytes selfLoop = good;
    const std::size_t next = 10 + 12 * entries;
    selfLoop[next] = 8;  // IFD0 names itself as the next directory
    const struct { const char* name; Bytes bytes; std::optional<int> dpi; } cases[] = {
        {"empty", {}, std::nullopt},
        {"header alone", Bytes(good.begin(), good.begin() + 8), std::nullopt},
        {"not TIFF", Bytes{'E', 'x', 'i', 'f', 0, 0, 1, 2, 3}, std::nullopt},
        {"IFD0 out of the block", badIfd, std::nullopt},
        {"cut inside IFD0", Bytes(good.begin(), good.begin() + 20), std::nullopt},
        {"values out of the block", badValue, std::nullopt},
        {"IFD0 its own successor", selfLoop, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readExifFacts(c.bytes).densityDpi, c.dpi);
        JpegRecipe recipe;
        recipe.jfif = false;
        recipe.app1 = Bytes{'E', 'x', 'i', 'f', 0, 0};
        recipe.app1.insert(recipe.app1.end(), c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(loadedDensity(testing::makeJpeg(recipe)), c.dpi.value_or(300));
    }
}

}  // namespace
}  // namespace tolvara
